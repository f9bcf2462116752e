#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "server/base/exchange.h"
#include "server/base/held_polls.h"
#include "server/runtime.h"

namespace quimbly::server {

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

    /// `notification` is JSON. A device that is not listening misses it.
    void deliver(const std::string& device, std::string notification);

private:
    struct Inbox {
        std::deque<std::string> unconfirmed;
        int64_t cursor = 0;  ///< the number of the newest notification
        Call held;
        HeldPolls::Place place;  ///< of the poll held
        Cancel timer = [] {};
    };

    /// Early, to free the poll's connection for another.
    void answer(const std::string& device, bool early = false);
    void close(const std::string& device);

    Runtime& runtime_;
    HeldPolls& heldPolls_;
    std::map<std::string, Inbox> inboxes_;
};

}  // namespace quimbly::server
