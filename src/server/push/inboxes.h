#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

/// The devices that are listening. A device listens while its poll is held, and for a moment after each
/// answer so that nothing is lost before its next poll.
class Inboxes {
public:
    explicit Inboxes(Runtime& runtime) : runtime_(runtime) {}

    bool listening(const std::string& device) const { return inboxes_.contains(device); }

    /// `after` is the cursor of the device's last answer; without one it starts afresh and is answered at
    /// once.
    void poll(const std::string& device, std::optional<int64_t> after, const Call& call);

    /// `notification` is JSON. A device that is not listening misses it.
    void deliver(const std::string& device, std::string notification);

private:
    struct Inbox {
        std::deque<std::string> unconfirmed;
        int64_t cursor = 0;  ///< the number of the newest notification
        Call held;
        Cancel timer = [] {};
    };

    void answer(const std::string& device);
    void close(const std::string& device);

    Runtime& runtime_;
    std::map<std::string, Inbox> inboxes_;
};

}  // namespace quimbly::server
