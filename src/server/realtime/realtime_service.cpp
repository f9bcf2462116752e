/*
 * Puts one Channels object behind the HTTP routes under /realtime. A publish or subscribe goes on
 * to it only after its key, text or token and channel name have passed; a failed check throws a
 * Refusal, which ends the handler. A publish is answered with its token, while a subscribe may
 * stay unanswered until there is news or its wait runs out.
 */
#include "server/realtime/realtime_service.h"

#include <algorithm>

#include <fmt/core.h>

#include "server/base/json.h"
#include "server/base/secrets.h"
#include "server/base/text.h"

namespace quimbly::server {
namespace {

constexpr size_t kLongestMessage = 32 << 10;
constexpr size_t kLongestChannelName = 92;

void require(bool condition, std::string_view reason, int status = 400) {
    if (!condition) throw Refusal{jsonResponse(Json::array({0, reason}), status)};
}

std::string channelOf(const Exchange& call) {
    const std::string_view name = call.path("channel");
    const bool printable =
        std::ranges::all_of(name, [](char letter) { return letter >= ' ' && letter <= '~'; });
    require(printable && !name.empty() && name.size() <= kLongestChannelName, "Invalid Channel");
    return std::string(name);
}

}  // namespace

RealtimeService::RealtimeService(Context& context)
    : keys_(context.keys), channels_(context.runtime, context.heldPolls) {
    Router& router = context.router;
    // Both publish routes share this guard, so publish itself does not look at the keys. The
    // subscribe route has none and checks its key in the handler.
    const Guard publishing{.keys = [this](const Exchange& call) {
        require(sameSecret(call.path("pub"), keys_.publishKey), "Invalid Key");
        require(sameSecret(call.path("sub"), keys_.subscribeKey), "Invalid Subscribe Key");
    }};
    router.add(
        "POST", "/realtime/publish/:pub/:sub/0/:channel/0",
        [this](const Call& call) { publish(call, call->body()); }, Router::kSmallBody, publishing);
    router.add(
        "GET", "/realtime/publish/:pub/:sub/0/:channel/0/:message",
        [this](const Call& call) { publish(call, call->path("message")); }, Router::kSmallBody, publishing);
    router.add("GET", "/realtime/v2/subscribe/:sub/:channel/0",
               [this](const Call& call) { subscribe(call); });
    router.add("GET", "/realtime/time/0", [this](const Call& call) {
        call->answer({.body = fmt::format("[{}]", channels_.nextToken())});
    });
    router.add("GET", "/realtime/v2/presence/*", [](const Call& call) { call->answer({.body = "{}"}); });
}

void RealtimeService::publish(const Call& call, std::string_view message) {
    require(message.size() <= kLongestMessage, "Message Too Large", 413);
    // Channels pastes the message unescaped into its replies, so one that is not JSON would spoil
    // the whole batch for its subscribers.
    require(isJson(message), "Invalid JSON");
    call->answer({.body = fmt::format(R"([1,"Sent","{}"])", channels_.publish(channelOf(*call), message))});
}

void RealtimeService::subscribe(const Call& call) {
    require(sameSecret(call->path("sub"), keys_.subscribeKey), "Invalid Subscribe Key");
    // A missing tt counts as 0, which gets a fresh token at once to poll from.
    const auto since = parseNumber(call->query("tt").empty() ? "0" : call->query("tt"));
    require(since.has_value(), "Invalid Timetoken");
    // On false the call is still unanswered, so the refusal does not make a second answer.
    require(channels_.subscribe(channelOf(*call), *since, call), "Too Many Waiting Polls", 429);
}

}  // namespace quimbly::server
