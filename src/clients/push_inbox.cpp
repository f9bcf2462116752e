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
/// What the app is handed from one poll. The rest waits at the service, which hands it out again.
constexpr size_t kMostPerPoll = 20;
/// After an answer that brought something the next poll waits this long, so that a flood of pushes takes no
/// more than a small share of the phone.
constexpr Millis kFloodPause = 200ms;
/// The app's own pushes carry eight keys, each a name, an id or a code.
constexpr size_t kMostKeys = 16;

Notification readNotification(const Json& item) {
    Notification notification{.sound = boundedText(member(item, "sound"), kLongestText)};
    if (const auto badge = wholeNumber(member(item, "badge"))) {
        notification.badge = static_cast<int>(std::clamp<int64_t>(*badge, 0, INT_MAX));
    }
    for (const auto& key : member(item, "custom").items()) {
        if (notification.custom.size() == kMostKeys) break;
        if (key.value().is_string() && key.key().size() <= kLongestText)
            notification.custom[key.key()] = boundedText(key.value(), kLongestText);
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
    const auto& items = elements(member(reply, "notifications"));
    const size_t taken = std::min(items.size(), kMostPerPoll);
    // The cursor numbers the newest notification; those left over are asked for again.
    cursor_ = std::max<int64_t>(0, *cursor - static_cast<int64_t>(items.size() - taken));
    if (items.empty()) {
        poll();
    } else {
        engine_.timers.systemAfter(kFloodPause, [this] { poll(); });
    }
    for (size_t index = 0; index < taken; ++index) handler_(readNotification(items[index]));
}

}  // namespace quimbly
