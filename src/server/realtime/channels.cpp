#include "server/realtime/channels.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

#include <fmt/compile.h>

#include "server/base/json.h"
#include "server/base/sender.h"

namespace quimbly::server {
namespace {

using namespace std::chrono_literals;
using TokenUnits = std::chrono::duration<TimeToken, std::ratio<1, 10'000'000>>;

constexpr auto kLongestHold = 280s;
constexpr auto kSweepInterval = 1min;
constexpr TimeToken kRetention = TokenUnits(5min).count();
constexpr size_t kMessagesKept = 100;
/// Of all channels together. A message is charged some more than its text, for the channel around it.
constexpr size_t kBytesKept = 64 << 20;
constexpr size_t kMessageOverhead = 256;
/// What a channel keeps under any flood but the largest: its messages of the last seconds, which its
/// subscriber may not have fetched yet. A vesk says far less than this in that time.
constexpr TimeToken kFloorAge = TokenUnits(5s).count();
constexpr size_t kFloorBytes = 64 << 10;
/// Of a batch, around its messages.
constexpr size_t kBatchFraming = 64;
/// A batch this small always has room, as the answers not yet taken do not count it, and a vesk's polls
/// need not ask.
constexpr size_t kAlwaysRoom = 16 << 10;

/// Formats on the stack first, so that the text is allocated once, at its length, and not grown piece by
/// piece.
template <class Format, class... Args>
std::string compose(const Format& format, const Args&... args) {
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), format, args...);
    return fmt::to_string(text);
}

Response batch(TimeToken next, std::string_view items = "") {
    return {.body = compose(FMT_COMPILE(R"({{"t":{{"t":"{}","r":1}},"m":[{}]}})"), next, items)};
}

/// The name as a JSON string. Names are mostly plain, and those take no serialiser.
std::string jsonText(std::string_view name) {
    const bool plain = std::ranges::all_of(
        name, [](char letter) { return letter >= ' ' && letter <= '~' && letter != '"' && letter != '\\'; });
    return plain ? compose(FMT_COMPILE(R"("{}")"), name) : Json(name).dump();
}

}  // namespace

TimeToken Channels::nextToken() {
    const TimeToken now = std::chrono::floor<TokenUnits>(runtime_.now().time_since_epoch()).count();
    return lastToken_ = std::max(now, lastToken_ + 1);
}

TimeToken Channels::publish(const std::string& name, std::string_view message) {
    if (keptBytes_ > kBytesKept) makeRoom();
    const TimeToken token = nextToken();
    std::string item =
        compose(FMT_COMPILE(R"({{"c":{},"d":{},"p":{{"t":"{}","r":1}}}})"), jsonText(name), message, token);
    const Response news = batch(token, item);

    Channel& channel = channels_[name];
    keptBytes_ += item.size() + kMessageOverhead;
    channel.bytes += item.size() + kMessageOverhead;
    channel.messages.push_back({token, std::move(item)});
    if (channel.messages.size() > kMessagesKept) dropOldest(channel);
    scheduleSweep();

    // An answer can set off anything, so the polls leave the channel before the first one is given.
    std::vector<Call> waiting;
    for (const Held poll : std::exchange(channel.polls, {})) {
        poll->call->onHangUp(nullptr);
        waiting.push_back(std::move(poll->call));
        held_.erase(poll);
    }
    for (const Call& call : waiting) call->answer(news);
    return token;
}

bool Channels::subscribe(const std::string& name, TimeToken since, const Call& call) {
    if (since == 0) {
        call->answer(batch(nextToken()));
        return true;
    }

    const auto channel = channels_.find(name);
    if (channel == channels_.end()) return hold(name, since, call);
    const auto& messages = channel->second.messages;
    const auto first = std::ranges::upper_bound(messages, since, {}, &Message::token);
    if (first == messages.end()) return hold(name, since, call);
    size_t length = 0;
    for (auto it = first; it != messages.end(); ++it) length += it->item.size() + 1;
    // While answers that are read slowly hold much, a batch holds the oldest messages that there is room
    // for, and at least the first, and the rest come with the next poll.
    auto end = messages.end();
    const size_t whole = length + kBatchFraming;
    if (const size_t room = whole <= kAlwaysRoom ? whole : call->roomFor(whole); room < whole) {
        length = 0;
        for (end = first; end != messages.end(); ++end) {
            const size_t grown = length + end->item.size() + 1;
            if (end != first && grown + kBatchFraming > room) break;
            length = grown;
        }
    }
    std::string items;
    items.reserve(length);
    for (auto it = first; it != end; ++it) items.append(it == first ? "" : ",").append(it->item);
    call->answer(batch(std::prev(end)->token, items));
    return true;
}

bool Channels::hold(const std::string& name, TimeToken since, const Call& call) {
    const Held poll = held_.insert(held_.end(), {call, name, since, runtime_.now() + kLongestHold});
    auto place = heldPolls_.hold(senderOf(*call), [this, poll] { answerEarly(poll); });
    if (!place) {
        held_.erase(poll);
        return false;
    }
    poll->place = std::move(*place);
    channels_[name].polls.push_back(poll);
    call->onHangUp([this, poll] { release(poll); });
    scheduleExpiry();
    return true;
}

void Channels::answerEarly(Held poll) {
    poll->call->onHangUp(nullptr);
    const Poll released = release(poll);
    Response nothingNew = batch(std::min(released.since, nextToken()));
    nothingNew.lastOnConnection = true;
    released.call->answer(std::move(nothingNew));
}

Channels::Poll Channels::release(Held poll) {
    const auto channel = channels_.find(poll->channel);
    std::erase(channel->second.polls, poll);
    if (channel->second.idle()) channels_.erase(channel);
    Poll released = std::move(*poll);
    held_.erase(poll);
    return released;
}

void Channels::scheduleExpiry() {
    if (held_.empty() || std::exchange(expiryScheduled_, true)) return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(held_.front().due - runtime_.now());
    runtime_.after(std::clamp<std::chrono::milliseconds>(wait, 0ms, kLongestHold), [this] {
        expiryScheduled_ = false;
        expire();
    });
}

void Channels::expire() {
    const Time now = runtime_.now();
    std::vector<Poll> due;
    // A due time further off than any poll waits was set before the clock went back.
    while (!held_.empty() && (held_.front().due <= now || held_.front().due > now + kLongestHold)) {
        held_.front().call->onHangUp(nullptr);
        due.push_back(release(held_.begin()));
    }
    scheduleExpiry();
    for (const Poll& poll : due) {
        // A token from the future, left by a clock that was set back, would hide messages from the next poll.
        poll.call->answer(batch(std::min(poll.since, nextToken())));
    }
}

void Channels::dropOldest(Channel& channel) {
    const size_t charged = channel.messages.front().item.size() + kMessageOverhead;
    keptBytes_ -= charged;
    channel.bytes -= charged;
    channel.messages.pop_front();
}

void Channels::dropOlderThan(TimeToken limit) {
    for (auto it = channels_.begin(); it != channels_.end();) {
        Channel& channel = it->second;
        while (!channel.messages.empty() && channel.messages.front().token < limit) dropOldest(channel);
        it = channel.idle() ? channels_.erase(it) : std::next(it);
    }
}

/// Under a flood, the channels that hold the most give up their oldest messages first, and none below its
/// floor unless the floors alone are too much. So whoever floods shortens their own channels, and a vesk
/// beside them keeps all that its subscriber has yet to fetch.
void Channels::makeRoom() {
    constexpr size_t kTarget = kBytesKept * 3 / 4;
    const TimeToken recent = lastToken_ + 1 - kFloorAge;
    shrinkLargest(kTarget, [recent](const Channel& channel) {
        return channel.bytes > kFloorBytes || channel.messages.front().token < recent;
    });
    shrinkLargest(kTarget, [](const Channel&) { return true; });
    std::erase_if(channels_, [](const auto& channel) { return channel.second.idle(); });
}

void Channels::shrinkLargest(size_t target, const std::function<bool(const Channel&)>& shrinks) {
    // Holding the most is told by the KiB, and among those who hold as much, the oldest message goes first.
    using Rank = std::tuple<size_t, TimeToken, Channel*>;
    const auto rank = [](Channel& channel) {
        return Rank(channel.bytes >> 10, -channel.messages.front().token, &channel);
    };
    std::vector<Rank> largest;
    for (auto& [name, channel] : channels_) {
        if (!channel.messages.empty() && shrinks(channel)) largest.push_back(rank(channel));
    }
    std::ranges::make_heap(largest);
    while (keptBytes_ > target && !largest.empty()) {
        std::ranges::pop_heap(largest);
        Channel& channel = *std::get<Channel*>(largest.back());
        dropOldest(channel);
        if (channel.messages.empty() || !shrinks(channel)) {
            largest.pop_back();
            continue;
        }
        largest.back() = rank(channel);
        std::ranges::push_heap(largest);
    }
}

void Channels::scheduleSweep() {
    if (std::exchange(sweepScheduled_, true)) return;
    runtime_.after(kSweepInterval, [this] {
        sweepScheduled_ = false;
        dropOlderThan(nextToken() - kRetention);
        if (keptBytes_ > 0) scheduleSweep();
    });
}

}  // namespace quimbly::server
