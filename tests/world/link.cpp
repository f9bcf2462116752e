/*
 * Simulates the network between an app and a server on the virtual loop, with delays, losses,
 * limited speed and replies cut short. An exchange waits in open_ under its id from send on: reach
 * fetches a reply from intercept or the server, and finish hands it to the caller. Replies,
 * time-outs and cancels all go by that id, and whichever takes it out of open_ first ends the
 * exchange. A cancel or dropAll does so without calling the handler.
 */
#include "world/link.h"

#include <algorithm>

namespace quimbly::sim {

std::vector<HttpRequest> Link::sentTo(std::string_view partOfUrl) const {
    std::vector<HttpRequest> found;
    std::ranges::copy_if(sent, std::back_inserter(found), [&](const HttpRequest& request) {
        return request.url.find(partOfUrl) != std::string::npos;
    });
    return found;
}

void Link::answer(std::string partOfUrl, HttpResponse response) {
    intercept = [partOfUrl, response](const HttpRequest& request) {
        return request.url.find(partOfUrl) != std::string::npos ? std::optional(response) : std::nullopt;
    };
}

void Link::setUp(bool up) {
    up_ = up;
    if (up) return;
    // Put off to the loop, because finish takes exchanges out of open_ and would upset this walk
    // through it. One that ends meanwhile is no longer found.
    for (const auto& exchange : open_) loop_.after(0ms, [this, id = exchange.first] { finish(id, {}); });
}

void Link::dropAll() {
    while (!open_.empty()) drop(open_.begin()->first);
}

Callback Link::send(HttpRequest request, HttpHandler done) {
    const int id = ++lastId_;
    open_[id] = {std::move(done), loop_.now() + request.timeout};
    if (!std::exchange(watching_, true)) watchDeadlines();
    if (keepsLog) sent.push_back(request);
    loop_.after(trip(), [this, id, request = std::move(request)] { reach(id, request); });
    return [this, id] { drop(id); };
}

void Link::reach(int id, const HttpRequest& request) {
    if (!open_.contains(id)) return;
    const auto reply = [this, id, request, delay = holdUp ? holdUp(request) : 0ms](HttpResponse response) {
        if (lost() || response.body.size() > request.maxReplyBytes) response = {};
        if (const auto cut = cutAfter ? cutAfter(request) : std::nullopt;
            cut && *cut < response.body.size()) {
            // A cut at 10 of 40 bytes leaves the first 10, marked cutShort, if the request keeps
            // parts and the response was ok. Otherwise nothing is left of it.
            response.body.resize(*cut);
            const bool keep = request.keepsPart && response.ok();
            response = {.body = keep ? std::move(response.body) : "", .cutShort = keep};
        }
        const Uptime start = loop_.now() + delay + trip();
        // At 500 bytes a second, a body of 1000 arrives two seconds after its start.
        const Uptime arrival = start + transfer(response.body.size());
        if (request.onPart && bytesPerSecond > 0 && response.ok())
            tellParts(id, request.onPart, start, response.body);
        // The body flows steadily, so a phone that waits only through silences waits for all of it.
        if (const auto open = open_.find(id); open != open_.end() && request.untilSilent)
            open->second.deadline = std::max(open->second.deadline, arrival + 1ms);
        loop_.after(arrival - loop_.now(), [this, id, response = std::move(response)]() mutable {
            finish(id, std::move(response));
        });
    };
    if (const auto intercepted = intercept ? intercept(request) : std::nullopt) return reply(*intercepted);
    if (!server || lost()) return reply({});
    // The server may answer before it returns. That only schedules finish, so the exchange is
    // still open to take the callback.
    open_.at(id).hangUpOnServer = server(request, reply);
}

void Link::finish(int id, HttpResponse response) {
    // Taken out before the handler runs, so a time-out and a reply for the same id cannot both
    // reach it, and the handler may send anew.
    const HttpHandler done = drop(id);
    if (!done) return;
    if (keepsLog) received.push_back(response);
    done(std::move(response));
}

HttpHandler Link::drop(int id) {
    auto exchange = open_.extract(id);
    if (!exchange) return nullptr;
    // Called for finished exchanges too, so the server's callback must bear a call after its
    // answer.
    if (exchange.mapped().hangUpOnServer) exchange.mapped().hangUpOnServer();
    return std::move(exchange.mapped().done);
}

// One event for all time-outs, since one each would pile up over a long vesk.
void Link::watchDeadlines() {
    for (const auto& [id, exchange] : open_) {
        if (exchange.deadline <= loop_.now()) loop_.after(0ms, [this, overdue = id] { finish(overdue, {}); });
    }
    // Looks again every 250 ms for good, so a time-out may come that much late and the loop is
    // never empty after the first send.
    loop_.after(250ms, [this] { watchDeadlines(); });
}

void Link::tellParts(int id, const std::function<void(std::string_view)>& onPart, Uptime start,
                     const std::string& body) {
    // Shared, as a part is a view of the whole.
    const auto whole = std::make_shared<const std::string>(body);
    constexpr Uptime kEvery = 250ms;
    // Each part is all that came so far, not only what is new. For 1000 bytes at 400 a second the
    // parts are 100, 200 and so on to 900; the full body comes with finish.
    for (Uptime at = kEvery; at < transfer(body.size()); at += kEvery) {
        const size_t came = std::min(
            body.size(), static_cast<size_t>(bytesPerSecond * std::chrono::duration<double>(at).count()));
        loop_.after(start + at - loop_.now(), [this, id, onPart, whole, came] {
            if (open_.contains(id)) onPart(std::string_view(*whole).substr(0, came));
        });
    }
}

Uptime Link::transfer(size_t bytes) const {
    if (bytesPerSecond == 0) return 0ms;
    return std::chrono::duration_cast<Uptime>(
        std::chrono::duration<double>(double(bytes) / double(bytesPerSecond)));
}

Uptime Link::trip() {
    // Drawn anew for each trip, so requests sent together can arrive in another order.
    return latency + Uptime(random_.between<int64_t>(0, Uptime(jitter).count()));
}

}  // namespace quimbly::sim
