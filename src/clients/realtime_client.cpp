/*
 * Speaks to the real-time service over HTTP: it long-polls each subscribed channel, publishes
 * through one queue per channel and asks for the time. A subscription begins without a cursor,
 * takes one from each good reply and polls again from there, so messages that arrive between two
 * polls are still asked for. Owning the subscription object is what keeps its polls going; erasing
 * it from the map ends them.
 */
#include "clients/realtime_client.h"

#include <ranges>

#include <fmt/core.h>

#include "engine/util/json.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

constexpr Millis kCallTimeout = 10s;
/// The service holds a poll for 280 s at most.
constexpr Millis kPollTimeout = 310s;
constexpr Millis kRetryDelay = 500ms;
constexpr int64_t kTokensPerSecond = 10'000'000;
/// A time token has 17 digits.
constexpr size_t kLongestToken = 32;
/// A poll hands out at most the 100 messages that a channel keeps, of 32 KiB each, with the channel's name
/// and the message's time around each. The other answers are a few words.
constexpr size_t kLongestReply = 100 * ((32 << 10) + 512);
/// So a poll hands out no more messages than that either, however short they are.
constexpr size_t kMostMessages = 100;

}  // namespace

// One channel's chain of polls, which starts with construction and ends with destruction. The
// request's handler uses this object unguarded, so the destructor has to hang up; the retry timer
// and the deliveries are guarded by `lifetime_` instead.
class RealtimeClient::Subscription {
public:
    Subscription(RealtimeClient& client, std::string channel, Listener listener)
        : client_(client), channel_(std::move(channel)), listener_(std::move(listener)) {
        poll();
    }
    ~Subscription() { hangUp_(); }

private:
    void poll() {
        const auto path = fmt::format("/v2/subscribe/{}/{}/0", percentEncode(client_.settings_.subscribeKey),
                                      percentEncode(channel_));
        // The first poll only fetches a place to start from and gets 10 s. A later one may be held
        // while the channel is silent, so it gets 310 s, longer than the service holds it.
        HttpRequest request = client_.prepare(path, cursor_.empty() ? kCallTimeout : kPollTimeout);
        request.url += cursor_.empty() ? "&tt=0" : cursor_;
        hangUp_ = client_.engine_.network.request(std::move(request), [this](const HttpResponse& response) {
            received(response.ok() ? parseJson(response.body) : Json());
        });
    }

    void received(const Json& reply) {
        const std::string token = boundedId(member(member(reply, "t"), "t"), kLongestToken);
        // A failed request comes in as null and ends here too, like a reply without a token. The
        // cursor is left alone, so the retry asks from the same place.
        if (token.empty()) {
            client_.engine_.timers.systemAfter(kRetryDelay, lifetime_.guard([this] { poll(); }));
            return;
        }
        // Must be read before the cursor is set, for an empty cursor is what marks the first
        // reply.
        const bool first = cursor_.empty();
        cursor_ = fmt::format("&tt={}&tr={}", percentEncode(token),
                              percentEncode(boundedId(member(member(reply, "t"), "r"), kLongestToken)));
        // Comes before the listener is called, while this object surely exists. If the listener
        // then unsubscribes, the destructor hangs up this new poll.
        poll();

        // A listener may unsubscribe, which destroys this object: only copies are used from here on.
        auto deliver = lifetime_.guard(listener_.onMessage);
        // Told once in a subscription's life, when a cursor is held and the poll from it has been
        // asked for. Retries later on do not repeat it.
        if (const Callback listening = listener_.onListening; first && listening) listening();
        for (const Json& item : elements(member(reply, "m")) | std::views::take(kMostMessages))
            deliver(member(item, "d"));
    }

    RealtimeClient& client_;
    std::string channel_;
    Listener listener_;
    /// The query parameters that say where the last reply ended.
    std::string cursor_;
    // Belongs to the latest request; each poll replaces it.
    Callback hangUp_;
    Lifetime lifetime_;
};

// The id is drawn anew for each client object, as 16 hexadecimal digits padded with zeros: 255
// would give 00000000000000ff.
RealtimeClient::RealtimeClient(Engine& engine, const Settings& settings)
    : engine_(engine),
      settings_(settings),
      uuid_(fmt::format("{:016x}", engine.random.between<uint64_t>(0, UINT64_MAX))) {}

// Defined here because the map's `unique_ptr` can delete a `Subscription` only where that class is
// complete.
RealtimeClient::~RealtimeClient() = default;

void RealtimeClient::time(std::function<void(std::optional<UnixTime>)> done) {
    engine_.network.request(
        prepare("/time/0", kCallTimeout), [done = std::move(done)](const HttpResponse& response) {
            const int64_t token =
                response.ok() ? wholeNumber(element(parseJson(response.body), 0)).value_or(0) : 0;
            // Half a second is added so that the division rounds to the nearest second:
            // 17000000006000000 is 1700000000.6 s and gives 1700000001. A failed request has token
            // 0, which stays 0 and is reported as nothing.
            const UnixTime seconds = (token + kTokensPerSecond / 2) / kTokensPerSecond;
            done(seconds > 0 ? std::optional(seconds) : std::nullopt);
        });
}

void RealtimeClient::publish(const std::string& channel, const Json& message,
                             std::function<void(Published)> done) {
    HttpRequest request = prepare(fmt::format("/publish/{}/{}/0/{}/0", percentEncode(settings_.publishKey),
                                              percentEncode(settings_.subscribeKey), percentEncode(channel)),
                                  kCallTimeout);
    request.method = "POST";
    request.headers["Content-Type"] = "application/json";
    request.body = writeJson(message);

    // Idle queues are cleared away so that the map does not grow with each channel ever used. A
    // busy one must stay, since destroying it would lose its waiting messages and the answer to
    // the one under way.
    std::erase_if(publishing_, [](const auto& queue) { return queue.second.idle(); });
    RequestQueue& queue = publishing_.try_emplace(channel, engine_.network).first->second;
    queue.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!done) return;
        const bool busy = response.status == 429 || response.status >= 500;
        // A 200 is Sent and a 403 is Refused, while 429, 503 and no answer at all are Failed.
        done(response.status == 200        ? Published::Sent
             : response.arrived() && !busy ? Published::Refused
                                           : Published::Failed);
    });
}

void RealtimeClient::subscribe(const std::string& channel, Listener listener) {
    // Subscribing again to a channel replaces the old subscription: the new one starts without a
    // cursor, then the old one is destroyed and hangs up.
    subscriptions_[channel] = std::make_unique<Subscription>(*this, channel, std::move(listener));
}

void RealtimeClient::unsubscribe(const std::string& channel) {
    subscriptions_.erase(channel);
}

HttpRequest RealtimeClient::prepare(const std::string& path, Millis timeout) const {
    // The query is opened here, so `path` must not contain one, and callers add their parameters
    // with an ampersand.
    return {.url = settings_.realtimeUrl + path + "?uuid=" + uuid_,
            .timeout = timeout,
            .maxReplyBytes = kLongestReply,
            .lane = HttpRequest::Lane::Realtime};
}

}  // namespace quimbly
