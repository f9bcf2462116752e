#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/base/exchange.h"
#include "server/base/held_polls.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Units of 100 ns since 1970.
using TimeToken = int64_t;

/// The live channels: their recent messages and the polls that wait for more. All in memory.
class Channels {
public:
    Channels(Runtime& runtime, HeldPolls& heldPolls) : runtime_(runtime), heldPolls_(heldPolls) {}

    /// The time, but always later than every token given out before.
    TimeToken nextToken();

    /// `message` is JSON, and is passed on as it stands.
    TimeToken publish(const std::string& name, std::string_view message);

    /// Answers with the messages after `since` as soon as there are any; at once for a `since` of 0. False,
    /// with the call not answered, when it would wait while its address holds its share of waiting polls.
    bool subscribe(const std::string& name, TimeToken since, const Call& call);

    size_t size() const { return channels_.size(); }
    /// What the messages kept take, as the bound on them counts it.
    size_t keptBytes() const { return keptBytes_; }

private:
    struct Message {
        TimeToken token;
        std::string item;  ///< as it stands in a reply
    };
    struct Poll {
        Call call;
        std::string channel;
        TimeToken since;
        Time due;
        HeldPolls::Place place;
    };
    using Held = std::list<Poll>::iterator;
    struct Channel {
        std::deque<Message> messages;
        size_t bytes = 0;  ///< as the bound on all counts them
        std::vector<Held> polls;

        bool idle() const { return messages.empty() && polls.empty(); }
    };

    bool hold(const std::string& name, TimeToken since, const Call& call);
    /// With nothing new, to free its connection for another.
    void answerEarly(Held poll);
    /// Takes the poll out of its channel and out of the queue of those held.
    Poll release(Held poll);
    void scheduleExpiry();
    void expire();
    void dropOldest(Channel& channel);
    void dropOlderThan(TimeToken limit);
    void makeRoom();
    /// Drops the oldest messages of the channel that holds the most, one after another, among those that
    /// `shrinks` lets go of any, until all channels together keep `target` bytes or less.
    void shrinkLargest(size_t target, const std::function<bool(const Channel&)>& shrinks);
    void scheduleSweep();

    Runtime& runtime_;
    HeldPolls& heldPolls_;
    std::unordered_map<std::string, Channel> channels_;
    /// Every poll that waits, in the order of its coming. All wait equally long, so the first is the first
    /// due, and one timer serves them all.
    std::list<Poll> held_;
    bool expiryScheduled_ = false;
    TimeToken lastToken_ = 0;
    size_t keptBytes_ = 0;
    bool sweepScheduled_ = false;
};

}  // namespace quimbly::server
