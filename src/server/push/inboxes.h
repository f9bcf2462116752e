#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "server/base/exchange.h"
#include "server/base/held_polls.h"
#include "server/runtime.h"

namespace quimbly::server {

/// A push as each of its devices is handed it: the same for all but the badge, and so kept once for all.
struct Notification {
    std::shared_ptr<const std::string> rest;  ///< a JSON object of all but the badge
    int64_t badge = 0;

    /// Its length as JSON.
    size_t size() const;
    void appendTo(std::string& json) const;
};

/// The devices that are listening. A device listens while its poll is held, and for a moment after each
/// answer so that nothing is lost before its next poll.
class Inboxes {
public:
    Inboxes(Runtime& runtime, HeldPolls& heldPolls) : runtime_(runtime), heldPolls_(heldPolls) {}

    bool listening(const std::string& device) const { return inboxes_.contains(device); }

    /// `after` is the cursor of the device's last answer; without one it starts afresh and is answered at
    /// once. False, with the call not answered, when it would wait while its address holds its share of
    /// waiting polls.
    bool poll(const std::string& device, std::optional<int64_t> after, const Call& call);

    /// A device that is not listening misses it.
    void deliver(const std::string& device, const Notification& notification);

private:
    struct Inbox {
        std::deque<Notification> unconfirmed;
        size_t bytes = 0;    ///< of those unconfirmed, as JSON
        int64_t cursor = 0;  ///< the number of the newest notification
        /// The number before the first notification of the last answer that handed any, and when it went.
        int64_t handedAfter = -1;
        Time handedAt;
        Call held;
        bool pausing = false;    ///< the poll held waits for a pause to end, not for news
        HeldPolls::Place place;  ///< of the poll held
        Cancel timer = [] {};
    };

    /// Early, to free the poll's connection for another.
    void answer(const std::string& device, bool early = false);
    void close(const std::string& device);
    void dropOldest(const std::string& device, Inbox& inbox);
    /// Keeps the count of what the inbox holds, as it was `before` a change, in the order of those that hold
    /// the most.
    void recount(const std::string& device, const Inbox& inbox, size_t before);

    Runtime& runtime_;
    HeldPolls& heldPolls_;
    std::map<std::string, Inbox> inboxes_;
    size_t bytes_ = 0;                                  ///< of what all of them keep
    std::set<std::pair<size_t, std::string>> holding_;  ///< by bytes, of those that keep any
};

}  // namespace quimbly::server
