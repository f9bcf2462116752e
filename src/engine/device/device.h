#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/device/audio.h"
#include "engine/device/clock.h"
#include "engine/device/dialogs.h"
#include "engine/device/files.h"
#include "engine/device/graphics.h"
#include "engine/device/http.h"
#include "engine/device/keyboard.h"
#include "engine/device/workers.h"

namespace quimbly {

struct DeviceInfo {
    std::string platformName;
    /// The interface language, such as "nl".
    std::string language;
    Size screenPixels;
    /// The secret by which the push service knows this device; empty when there is none.
    std::string pushToken;
    uint64_t randomSeed = 0;
};

class Camera {
public:
    virtual ~Camera() = default;
    /// Calls `done` once, later: with the picture, or with null when the user took none.
    virtual void takePhoto(std::function<void(PictureRef)> done) = 0;
};

/// The protected store for secrets. Where the device has none, they last for this run.
class Credentials {
public:
    virtual ~Credentials() = default;

    virtual std::optional<std::string> read(const std::string& key) = 0;
    virtual void write(const std::string& key, const std::string& secret) = 0;
    virtual void remove(const std::string& key) = 0;
};

/// What is left of the operating system.
class System {
public:
    virtual ~System() = default;

    virtual void vibrate() = 0;
    virtual int badge() const = 0;
    virtual void setBadge(int count) = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void composeSms(const std::string& body) = 0;

    virtual bool hasNetwork() const = 0;
    /// Opens and closes a TCP connection to "host" (port 80) or "host:port", and reports once, later.
    virtual void probe(const std::string& host, Millis timeout, std::function<void(bool reached)> done) = 0;
};

/// Everything that the engine needs of the machine it runs on. All callbacks come on one thread.
struct Device {
    DeviceInfo info;
    Clock& clock;
    Files& files;
    Http& http;
    Graphics& graphics;
    Audio& audio;
    Dialogs& dialogs;
    Keyboard& keyboard;
    Camera& camera;
    Credentials& credentials;
    System& system;
    Workers& workers;
};

}  // namespace quimbly
