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
    struct Step {
        /// Since the step before.
        Uptime wait;
        /// Nothing for an event that makes no sense.
        std::optional<Element> element;
    };

    void play(size_t index);

    Vesk& vesk_;
    std::vector<Step> steps_;
};

}  // namespace quimbly::live
