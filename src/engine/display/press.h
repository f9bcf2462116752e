#pragma once

#include <functional>

#include "engine/util/geometry.h"

namespace quimbly {

/// One phase of a finger on the screen, in screen coordinates.
struct Press {
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    Phase phase = Phase::Began;
    /// The same for every phase from down to up.
    int id = 0;
    Point position;
    Point start;

    bool began() const { return phase == Phase::Began; }
    bool moved() const { return phase == Phase::Moved; }
    bool ended() const { return phase == Phase::Ended; }
    bool isOver() const { return phase == Phase::Ended || phase == Phase::Cancelled; }
};

/// A listener that returns true consumes the event: objects further down do not get it.
using PressListener = std::function<bool(const Press&)>;
using TapListener = std::function<bool(Point)>;
/// Receives the distance by which the content should move.
using WheelListener = std::function<bool(Point)>;

}  // namespace quimbly
