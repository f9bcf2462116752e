#pragma once

#include "engine/device/files.h"
#include "engine/device/http.h"
#include "engine/timers.h"

namespace quimbly {

/// HTTP as the app may use it: http and https only, also after a redirect.
class Network {
public:
    static constexpr size_t kMaxDownloadBytes = 10 << 20;

    Network(Http& http, Files& files, Timers& timers) : http_(http), files_(files), timers_(timers) {}

    /// Calls `done` (which may be empty) once, later, unless the result is called first to hang up.
    /// Only a GET without headers follows redirects, so that no key or token travels to another host.
    Callback request(HttpRequest request, HttpHandler done);

    /// Leaves no file unless it succeeded. Calls `done` (which may be empty) once, later, unless the result
    /// is called first to hang up, which also leaves no file.
    Callback download(std::string url, File file, std::function<void(bool stored)> done = {},
                      size_t maxBytes = kMaxDownloadBytes);

private:
    struct Exchange;
    void send(const std::shared_ptr<Exchange>& exchange, HttpRequest request);

    Http& http_;
    Files& files_;
    Timers& timers_;
    Lifetime lifetime_;
};

}  // namespace quimbly
