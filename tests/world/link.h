#pragma once

#include <optional>
#include <vector>

#include "engine/device/http.h"
#include "engine/util/random.h"
#include "world/event_loop.h"

namespace quimbly::sim {

/// One phone's connection to the outside, which can delay, drop and cut.
class Link : public Http {
public:
    /// Answers a request, now or later; its result is called when the phone hangs up first.
    using Server = std::function<Callback(const HttpRequest&, HttpHandler)>;

    Link(EventLoop& loop, uint64_t seed) : loop_(loop), random_(seed) {}

    /// With none, every request fails.
    Server server;
    /// One way; up to `jitter` is added to each trip, so that requests can overtake each other.
    Millis latency = 2ms;
    Millis jitter = 0ms;
    /// The chance that a request, or its answer, is lost on the way. The phone learns it as a failure.
    double loss = 0;
    /// May answer a request in the server's place.
    std::function<std::optional<HttpResponse>(const HttpRequest&)> intercept;
    /// May hold up the answer to a request.
    std::function<Millis(const HttpRequest&)> holdUp;
    /// How fast the body of an answer comes, steadily; none for at once.
    size_t bytesPerSecond = 0;
    /// May cut the answer to a request after so many bytes of its body.
    std::function<std::optional<size_t>(const HttpRequest&)> cutAfter;

    /// Everything that was sent and received, unless `keepsLog` is switched off.
    bool keepsLog = true;
    std::vector<HttpRequest> sent;
    std::vector<HttpResponse> received;
    std::vector<HttpRequest> sentTo(std::string_view partOfUrl) const;

    /// Has requests whose address holds `partOfUrl` answered with `response`, by default a network error,
    /// until `intercept` is replaced.
    void answer(std::string partOfUrl, HttpResponse response = {});

    bool isUp() const { return up_; }
    /// Cutting the link fails all that is under way.
    void setUp(bool up);
    /// Hangs up on all that is under way, without a word to the phone.
    void dropAll();

    Callback send(HttpRequest request, HttpHandler done) override;

private:
    struct Exchange {
        HttpHandler done;
        Uptime deadline;
        Callback hangUpOnServer;
    };

    void reach(int id, const HttpRequest& request);
    void finish(int id, HttpResponse response);
    HttpHandler drop(int id);
    void watchDeadlines();
    Uptime trip();
    /// How long the body takes at the link's speed.
    Uptime transfer(size_t bytes) const;
    /// Hands the parts of the body to the phone as they come.
    void tellParts(int id, const std::function<void(std::string_view)>& onPart, Uptime start,
                   const std::string& body);
    bool lost() { return !up_ || (loss > 0 && random_.fraction() < loss); }

    EventLoop& loop_;
    Random random_;
    bool up_ = true;
    std::map<int, Exchange> open_;
    int lastId_ = 0;
    bool watching_ = false;
};

}  // namespace quimbly::sim
