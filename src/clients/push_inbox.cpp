#include "clients/push_inbox.h"

#include "engine/util/json.h"

namespace quimbly {
namespace {

/// The service holds a poll for 60 s at most.
constexpr Millis kPollTimeout = 75s;
constexpr int kLongestBackOffSteps = 5;
constexpr int kUnknownDevice = 404;
/// A poll hands out at most the 100 notifications that an inbox keeps, each made from a push of 16 KiB at
/// most.
constexpr size_t kLongestReply = 100 * ((16 << 10) + 512);

Notification readNotification(const Json& item) {
    Notification notification{.sound = textOr(member(item, "sound"))};
    if (const auto badge = wholeNumber(member(item, "badge"))) {
        notification.badge = static_cast<int>(std::clamp<int64_t>(*badge, 0, INT_MAX));
    }
    for (const auto& key : member(item, "custom").items()) {
        if (key.value().is_string()) notification.custom[key.key()] = textOr(key.value());
    }
    return notification;
}

}  // namespace

void PushInbox::open(std::string token, Handler handler) {
    token_ = std::move(token);
    handler_ = std::move(handler);
    registerAndPoll();
}

void PushInbox::registerAndPoll() {
    push_.registerDevice(token_, [this](bool) { poll(); });
}

void PushInbox::poll() {
    engine_.network.request(
        {.url = settings_.pushUrl + "/poll" + (cursor_ ? "?after=" + std::to_string(*cursor_) : ""),
         .headers = {{"x-pushbots-appid", settings_.pbAppId}, {"x-device-token", token_}},
         .timeout = kPollTimeout,
         .maxReplyBytes = kLongestReply,
         .lane = HttpRequest::Lane::Realtime},
        [this](const HttpResponse& response) { received(response); });
}

void PushInbox::received(const HttpResponse& response) {
    const Json reply = response.ok() ? parseJson(response.body) : Json();
    const auto cursor = wholeNumber(member(reply, "cursor"));
    if (!cursor) {
        failures_ = std::min(failures_ + 1, kLongestBackOffSteps);
        engine_.timers.systemAfter(failures_ * 1s, [this, unknown = response.status == kUnknownDevice] {
            unknown ? registerAndPoll() : poll();
        });
        return;
    }
    failures_ = 0;
    cursor_ = cursor;
    poll();
    for (const Json& item : elements(member(reply, "notifications"))) handler_(readNotification(item));
}

}  // namespace quimbly
