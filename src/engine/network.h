#pragma once

#include "engine/device/files.h"
#include "engine/device/http.h"
#include "engine/timers.h"

namespace quimbly {

/// HTTP as the app may use it: http and https only, also after a redirect.
class Network {
public:
    Network(Http& http, Files& files, Timers& timers) : http_(http), files_(files), timers_(timers) {}

    /// Calls `done` (which may be empty) once, later, unless the result is called first to hang up.
    /// Only a GET without headers follows redirects, so that no key or token travels to another host.
    Callback request(HttpRequest request, HttpHandler done);

    /// Leaves no file unless it succeeded; a file larger than `maxBytes` is not fetched. Calls `done` (which
    /// may be empty) once, later, unless the result is called first to hang up, which also leaves no file.
    Callback download(std::string url, File file, size_t maxBytes,
                      std::function<void(bool stored)> done = {});

private:
    struct Exchange;
    void send(const std::shared_ptr<Exchange>& exchange, HttpRequest request);

    Http& http_;
    Files& files_;
    Timers& timers_;
    Lifetime lifetime_;
};

}  // namespace quimbly
