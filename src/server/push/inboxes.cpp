#include "server/push/inboxes.h"

#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "server/base/sender.h"

namespace quimbly::server {
namespace {

using namespace std::chrono_literals;

constexpr auto kLongestHold = 60s;
constexpr auto kGrace = 5s;
/// A phone asks again for what it was handed only when the answer was lost, and then after a second's pause.
constexpr auto kRepeatPause = 1s;
/// What waits for one device: many times what a phone is sent between two polls. Pushes of the app hold a few
/// hundred bytes, so the count is what bounds them; the bytes bound the few large ones that anyone may send.
constexpr size_t kMostUnconfirmed = 100;
constexpr size_t kMostUnconfirmedBytes = 64 << 10;
/// One answer holds the oldest of them, as many as a phone takes at once and no more than an answer that is
/// too small to count against the room for answers; but always one, which may be a little larger.
constexpr size_t kMostPerAnswer = 20;
constexpr size_t kLargestAnswer = 16 << 10;
/// What waits for all devices together; past it, the device that has the most waiting loses its oldest.
constexpr size_t kMostBytesInAll = 64 << 20;

constexpr std::string_view kBadge = R"({"badge":)";

}  // namespace

size_t Notification::size() const {
    return kBadge.size() + fmt::formatted_size("{}", badge) + rest->size();
}

void Notification::appendTo(std::string& json) const {
    fmt::format_to(std::back_inserter(json), "{}{},", kBadge, badge);
    // Past the rest's opening brace, which is never empty: it holds the alert, the sound and the keys.
    json.append(*rest, 1);
}

bool Inboxes::poll(const std::string& device, std::optional<int64_t> after, const Call& call) {
    if (!call->awaited()) return true;
    const auto [entry, created] = inboxes_.try_emplace(device);
    Inbox& inbox = entry->second;

    // The count is not stored: an inbox that is behind, as after a restart, takes it up from the device.
    const int64_t seen = after.value_or(inbox.cursor);
    if (seen > inbox.cursor) inbox.cursor = seen + std::ssize(inbox.unconfirmed);
    while (std::ssize(inbox.unconfirmed) > inbox.cursor - seen) dropOldest(device, inbox);

    // Confirming nothing of what it was just handed, it is handed it again only after a pause, so that a
    // device that asks in a loop is handed its bound once a second rather than as fast as it reads.
    const auto pause =
        std::chrono::duration_cast<std::chrono::milliseconds>(inbox.handedAt + kRepeatPause - runtime_.now());
    const bool repeats =
        after && *after <= inbox.handedAfter && !inbox.unconfirmed.empty() && pause > pause.zero();
    const bool waits = after && (inbox.unconfirmed.empty() || repeats);
    // A poll that takes over from the device's own takes over its place too.
    if (waits && !inbox.held) {
        auto place = heldPolls_.hold(senderOf(*call), [this, device] { answer(device, true); });
        if (!place) {
            if (created) inboxes_.erase(entry);
            return false;
        }
        inbox.place = std::move(*place);
    }
    inbox.timer();
    const Call superseded = std::exchange(inbox.held, call);

    if (superseded) superseded->onHangUp(nullptr);
    if (waits) {
        inbox.timer = runtime_.after(repeats ? pause : kLongestHold, [this, device] { answer(device); });
        inbox.pausing = repeats;
        call->onHangUp([this, device] { close(device); });
    } else {
        answer(device);
    }
    if (superseded) superseded->answer(errorResponse(409, "a newer poll has taken over"));
    return true;
}

void Inboxes::deliver(const std::string& device, const Notification& notification) {
    const auto found = inboxes_.find(device);
    if (found == inboxes_.end()) return;
    Inbox& inbox = found->second;
    ++inbox.cursor;
    const size_t before = inbox.bytes;
    inbox.bytes += notification.size();
    inbox.unconfirmed.push_back(notification);
    recount(device, inbox, before);
    while (inbox.unconfirmed.size() > kMostUnconfirmed || inbox.bytes > kMostUnconfirmedBytes) {
        dropOldest(device, inbox);
    }
    while (bytes_ > kMostBytesInAll) {
        const std::string heaviest = holding_.rbegin()->second;
        dropOldest(heaviest, inboxes_.at(heaviest));
    }
    if (inbox.held && !inbox.pausing) answer(device);
}

void Inboxes::dropOldest(const std::string& device, Inbox& inbox) {
    const size_t before = inbox.bytes;
    inbox.bytes -= inbox.unconfirmed.front().size();
    inbox.unconfirmed.pop_front();
    recount(device, inbox, before);
}

void Inboxes::recount(const std::string& device, const Inbox& inbox, size_t before) {
    bytes_ = bytes_ - before + inbox.bytes;
    if (before > 0) holding_.erase({before, device});
    if (inbox.bytes > 0) holding_.emplace(inbox.bytes, device);
}

void Inboxes::answer(const std::string& device, bool early) {
    Inbox& inbox = inboxes_.at(device);
    std::exchange(inbox.timer, runtime_.after(kGrace, [this, device] { close(device); }))();
    inbox.place = {};
    std::string notifications;
    size_t handed = 0;
    for (const Notification& notification : inbox.unconfirmed) {
        if (handed == kMostPerAnswer) break;
        if (handed > 0 && notifications.size() + 1 + notification.size() > kLargestAnswer) break;
        if (handed++ > 0) notifications += ',';
        notification.appendTo(notifications);
    }
    // The cursor numbers the last one handed, so that the device asks for those after it.
    const int64_t first = inbox.cursor - std::ssize(inbox.unconfirmed);
    const int64_t cursor = first + static_cast<int64_t>(handed);
    inbox.pausing = false;
    if (handed > 0) {
        inbox.handedAfter = first;
        inbox.handedAt = runtime_.now();
    }
    std::exchange(inbox.held, nullptr)
        ->answer({.body = fmt::format(R"({{"cursor":{},"notifications":[{}]}})", cursor, notifications),
                  .lastOnConnection = early});
}

void Inboxes::close(const std::string& device) {
    auto closed = inboxes_.extract(device);
    const size_t before = std::exchange(closed.mapped().bytes, 0);
    recount(device, closed.mapped(), before);
    closed.mapped().timer();
}

}  // namespace quimbly::server
