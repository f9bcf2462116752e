/*
 * Carries each HTTP request as a shared exchange that keeps the caller's handler and the current
 * way to hang up across redirects. `request` opens it, `send` starts one request and is called
 * again for a redirect, and `finish` ends it. `download` is a `request` whose handler writes the
 * body to a file.
 */
#include "engine/network.h"

#include "engine/util/url.h"

namespace quimbly {

struct Network::Exchange {
    HttpHandler done;
    Callback hangUp;
    int redirectsLeft = 5;

    // Both callbacks are taken out before the handler runs, so it is called at most once and
    // hanging up from within it does nothing.
    void finish(HttpResponse response) {
        hangUp = nullptr;
        if (const HttpHandler handler = std::exchange(done, nullptr)) handler(std::move(response));
    }
};

Callback Network::request(HttpRequest request, HttpHandler done) {
    const auto exchange = std::make_shared<Exchange>(Exchange{std::move(done)});
    send(exchange, std::move(request));
    return [weak = std::weak_ptr(exchange)] {
        const auto running = weak.lock();
        if (!running) return;
        running->done = nullptr;
        if (const Callback hangUp = std::exchange(running->hangUp, nullptr)) hangUp();
    };
}

void Network::send(const std::shared_ptr<Exchange>& exchange, HttpRequest request) {
    if (!isWebAddress(request.url)) {
        timers_.systemAfter(0ms, [exchange] { exchange->finish({}); });
        return;
    }
    std::optional<HttpRequest> again;
    if (request.method == "GET" && request.headers.empty()) again = request;

    auto answered = [this, exchange, again](HttpResponse response) mutable {
        const bool redirected = response.status / 100 == 3 && !response.location.empty();
        // The count drops only for a redirect that may be followed. From 5 it allows five hops; a
        // sixth redirect goes to the caller as the response.
        if (!redirected || !again || exchange->redirectsLeft-- == 0)
            return exchange->finish(std::move(response));
        again->url = resolveUrl(again->url, response.location).value_or("");
        // This belonged to the request just answered, and `send` sets no new one when it refuses
        // the address.
        exchange->hangUp = nullptr;
        send(exchange, *again);
    };
    exchange->hangUp = http_.send(std::move(request), lifetime_.guard(std::move(answered)));
}

Callback Network::download(std::string url, File file, size_t maxBytes, std::function<void(bool)> done) {
    if (!file.isSafe()) url.clear();
    return request({.url = std::move(url), .maxReplyBytes = maxBytes, .lane = HttpRequest::Lane::Downloads},
                   [this, file = std::move(file), done = std::move(done)](const HttpResponse& response) {
                       const bool stored = response.status == 200 && files_.write(file, response.body);
                       if (done) done(stored);
                   });
}

}  // namespace quimbly
