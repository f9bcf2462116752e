#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// Replays a stored veskmail at its own pace, under a bar that shows how much is left.
class Player {
public:
    explicit Player(Vesk& vesk) : vesk_(vesk) {}

    /// A recorded element is due.
    Signal<const Element&> veskin;

    void playVesk();

private:
    void play(size_t index);
    /// The time from one event to the next; a pause in which the sender was busy counts for `pauseShare`
    /// only.
    Uptime gapAfter(size_t index, double pauseShare) const;

    Vesk& vesk_;
    std::vector<MailEvent> events_;
};

}  // namespace quimbly::live
