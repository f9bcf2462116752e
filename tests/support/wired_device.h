#pragma once

#include "clients/settings.h"
#include "platform/system/qt_clock.h"
#include "platform/system/qt_http.h"
#include "platform/system/qt_workers.h"
#include "support/child_process.h"
#include "world/headless_device.h"

namespace quimbly::test {

inline Settings readSettings(const std::filesystem::path& file) {
    return parseSettings(contentsOf(file));
}

/// A device with the desktop's real clock, sockets and threads, and nothing else that is real.
class WiredDevice {
    sim::EventLoop neverRun_;
    QtClock clock_;
    QtHttp http_;
    QtWorkers workers_;

public:
    explicit WiredDevice(DeviceInfo info) : headless(neverRun_, std::move(info)) {}

    sim::HeadlessDevice headless;
    Device device{
        headless.device.info, clock_,           headless.files,    http_,           headless.graphics,
        headless.audio,       headless.dialogs, headless.keyboard, headless.camera, headless.credentials,
        headless.system,      workers_};
};

}  // namespace quimbly::test
