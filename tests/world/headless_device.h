#pragma once

// A phone without hardware: it keeps what a real one would show, play or open, for a test to look at.

#include <deque>
#include <filesystem>
#include <map>
#include <set>

#include "engine/device/device.h"
#include "world/link.h"

namespace quimbly::sim {

/// Where the build left the programs, pictures and sounds.
std::filesystem::path buildDir();

class VirtualClock : public Clock {
public:
    explicit VirtualClock(EventLoop& loop) : loop_(loop) {}

    Uptime uptime() const override { return loop_.now(); }
    UnixTime secondsSince1970() const override { return EventLoop::kEpoch + loop_.now() / 1s; }
    void setAlarm(Uptime when, Callback wake) override;

private:
    EventLoop& loop_;
    Lifetime alarm_;
};

/// The resources are the build's real ones.
class MemoryFiles : public Files {
public:
    std::map<File, std::string> contents;
    bool diskFull = false;
    /// May refuse a write of so many bytes, as a disk with only so much room left does.
    std::function<bool(const File& file, size_t bytes)> refuses;
    /// The power fails after this many more writes and removals: those that follow are lost.
    std::optional<int> changesBeforeStop;

    std::vector<std::string> list(Folder folder) const override;
    void settle(std::function<void(bool)> done) override;
    /// The writes that have yet to be settled are lost.
    void powerOff();

private:
    bool holds(const File& file) const override;
    std::optional<std::string> load(const File& file) const override;
    bool store(const File& file, std::string_view bytes) override;
    bool storeSoon(const File& file, std::string_view bytes) override;
    void erase(const File& file) override;
    std::optional<size_t> lengthOf(const File& file) const override;
    bool mayChange();

    std::set<File> unsettled_;
};

/// Has no pixels, only a name to be told by: its file's, or "capture".
struct NamedPicture : Picture {
    std::string name;
    Size pixels;

    NamedPicture(std::string named, Size sized) : name(std::move(named)), pixels(sized) {}
    Size size() const override { return pixels; }
};

/// Asking for a resource that the build does not make throws, which fails the test. So does `RecordingAudio`.
/// A picture from outside is one when it begins as a JPEG or a PNG does, and is decoded in a moment of the
/// virtual clock.
class HeadlessGraphics : public Graphics {
public:
    static constexpr Millis kDecodingTime = 5ms;

    HeadlessGraphics(const Files& files, EventLoop& loop) : files_(files), loop_(loop) {}

    PictureRef load(const File& file) override;
    void decode(const File& file, std::string bytes, std::function<void(PictureRef)> done) override;
    Size measure(const TextShape& text) override;
    PictureRef capture(const Node& node, Box region) override;
    std::string encodeJpeg(const Picture& picture, Size pixels, double quality) override;

    /// What a capture covered, and where the pictures that it was made of lay, in the captured layer.
    struct Capture {
        Box region;
        std::vector<Box> pictures;
    };
    std::vector<Capture> captures;

private:
    const Files& files_;
    EventLoop& loop_;
};

class RecordingAudio : public Audio {
public:
    explicit RecordingAudio(const Files& files) : files_(files) {}

    /// The names of all that was played, and of what is on each numbered channel.
    std::vector<std::string> played;
    std::map<int, std::string> channels;

    void preload(const File& sound) override;
    void play(const File& sound, int channel) override;
    void stop(int channel) override { channels.erase(channel); }
    void setVolume(int, double) override {}

private:
    const Files& files_;
};

struct QueuedDialogs : Dialogs {
    /// The first one is on show.
    std::deque<std::pair<Alert, AlertHandler>> queue;

    void show(Alert alert, AlertHandler answered) override {
        queue.emplace_back(std::move(alert), std::move(answered));
    }
};

class HeadlessKeyboard : public Keyboard {
public:
    class Field;
    struct Focus {
        Box box;
        TextField::Style style;
        std::string text;
    };

    std::unique_ptr<TextField> newTextField() override;

    std::optional<Focus> focus() const;
    /// Both act on the field with the focus, if there is one.
    void edit(const std::string& text);
    void submit();
    int fieldCount() const { return fields_; }

private:
    Field* focused_ = nullptr;
    int fields_ = 0;
};

struct HeadlessCamera : Camera {
    /// Set while the camera is open.
    std::function<void(PictureRef)> waiting;

    void takePhoto(std::function<void(PictureRef)> done) override { waiting = std::move(done); }
};

struct MemoryCredentials : Credentials {
    std::map<std::string, std::string> secrets;

    std::optional<std::string> read(const std::string& key) override {
        return secrets.contains(key) ? std::optional(secrets.at(key)) : std::nullopt;
    }
    void write(const std::string& key, const std::string& secret) override { secrets[key] = secret; }
    void remove(const std::string& key) override { secrets.erase(key); }
};

class RecordingSystem : public System {
public:
    explicit RecordingSystem(Link& link) : link_(link) {}

    int vibrations = 0;
    std::vector<std::string> openedUrls;
    std::vector<std::string> smsBodies;

    void vibrate() override { ++vibrations; }
    int badge() const override { return badge_; }
    void setBadge(int count) override { badge_ = count; }
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void composeSms(const std::string& body) override { smsBodies.push_back(body); }
    bool hasNetwork() const override { return link_.isUp(); }
    void probe(const std::string& host, Millis timeout, std::function<void(bool)> done) override;

private:
    Link& link_;
    int badge_ = 0;
};

/// Does each piece of work on the loop a moment of the virtual clock after it was handed over, and answers
/// then, so that the app goes on meanwhile as it does with threads. A test can also hold the work back.
class VirtualWorkers : public Workers {
public:
    static constexpr Millis kWorkingTime = 20ms;

    explicit VirtualWorkers(EventLoop& loop) : loop_(loop) {}

    void run(std::function<void()> work, Callback done) override;
    /// While held, work waits, for as long as the test likes.
    void hold(bool held);
    /// The work that has been handed over and has not answered yet.
    int underWay() const { return underWay_; }
    /// What is under way is lost, as its process is.
    void powerOff();

private:
    struct Piece {
        std::function<void()> work;
        Callback done;
    };
    void start();
    void finish(Piece piece);

    EventLoop& loop_;
    bool held_ = false;
    int underWay_ = 0;
    std::deque<Piece> waiting_;
    Lifetime lifetime_;
};

struct HeadlessDevice {
    /// A benchmark passes the real graphics, files or workers; tests leave them out.
    HeadlessDevice(EventLoop& loop, DeviceInfo info, Graphics* realGraphics = nullptr,
                   Files* realFiles = nullptr, Workers* realWorkers = nullptr);

    /// What the end of a process does: everything is forgotten but the files and the credentials.
    void powerOff();

    VirtualClock clock;
    MemoryFiles files;
    Link link;
    HeadlessGraphics graphics;
    RecordingAudio audio{files};
    QueuedDialogs dialogs;
    HeadlessKeyboard keyboard;
    HeadlessCamera camera;
    MemoryCredentials credentials;
    RecordingSystem system{link};
    VirtualWorkers workers;
    Device device;
};

}  // namespace quimbly::sim
