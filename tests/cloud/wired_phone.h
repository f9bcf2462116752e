#pragma once

#include "clients/file_server_client.h"
#include "engine/engine.h"
#include "engine/util/json.h"
#include "platform/desktop_test.h"
#include "support/wired_device.h"

namespace quimbly::test {

/// Runs the event loop until `done` holds; throws when it never comes to that.
void waitUntil(const std::function<bool()>& done);

/// An engine on a wired device, for the clients to run on.
class WiredPhone {
public:
    explicit WiredPhone(Settings given) : settings(std::move(given)) {}

    /// Waits for the answer.
    HttpResponse exchange(HttpRequest request);

private:
    WiredDevice wired_{{.screenPixels = {640, 1136}}};

public:
    const Settings settings;
    Engine engine{wired_.device, {320, 568}};
};

}  // namespace quimbly::test
