#pragma once

#include <filesystem>

#include "clients/file_server_client.h"
#include "engine/engine.h"
#include "engine/util/json.h"
#include "platform/desktop_test.h"
#include "platform/system/qt_clock.h"
#include "platform/system/qt_http.h"
#include "world/headless_device.h"

namespace quimbly::test {

Settings readSettings(const std::filesystem::path& file);

/// Runs the event loop until `done` holds; throws when it never comes to that.
void waitUntil(const std::function<bool()>& done);

/// An engine on the desktop's real clock and sockets, and nothing else that is real.
class WiredPhone {
public:
    explicit WiredPhone(Settings given) : settings(std::move(given)) {}

    /// Waits for the answer.
    HttpResponse exchange(HttpRequest request);

private:
    sim::EventLoop neverRun_;
    sim::HeadlessDevice headless_{neverRun_, {.screenPixels = {640, 1136}}};
    QtClock clock_;
    QtHttp http_;
    Device device_{headless_.device.info, clock_,
                   headless_.files,       http_,
                   headless_.graphics,    headless_.audio,
                   headless_.dialogs,     headless_.keyboard,
                   headless_.camera,      headless_.credentials,
                   headless_.system};

public:
    const Settings settings;
    Engine engine{device_, {320, 568}};
};

}  // namespace quimbly::test
