#pragma once

#include <deque>
#include <memory>

#include "clients/realtime_client.h"
#include "live/protocol/message.h"

namespace quimbly::live {

/// Publishes elements in order, with one message in flight. Publishes side by side would overtake each other,
/// and one message per batch would fall ever further behind on a slow link; so whatever gathers during a
/// round trip leaves together as the next message.
///
/// A message that fails on the way is sent again as it was, number and all, since it may have reached the
/// service even so: the partner drops a number it has had.
///
/// The publish in flight owns the outbox, which therefore empties itself even after the screen has gone.
class Outbox : public std::enable_shared_from_this<Outbox> {
public:
    Outbox(RealtimeClient& connection, Timers& timers, std::string channel)
        : connection_(connection), timers_(timers), channel_(std::move(channel)) {}

    /// Nothing is published before this.
    void open();
    void post(const std::vector<Element>& batch);
    /// A batch that is not published still uses up a number.
    void skipNumber() { ++msgnr_; }

private:
    struct InFlight {
        OutgoingMessage message;
        int64_t msgnr;
        Uptime firstTry;
    };

    void publishNext();
    void publishInFlight();
    void published(Published result);

    RealtimeClient& connection_;
    Timers& timers_;
    std::string channel_;
    std::deque<OutgoingMessage> waiting_;
    std::optional<InFlight> inFlight_;
    int64_t msgnr_ = 0;
    bool open_ = false;
};

}  // namespace quimbly::live
