#pragma once

#include "world/world.h"

namespace quimbly::bench {

inline constexpr Uptime kFrame = Uptime(1s) / kFramesPerSecond + 1us;

/// Strokes all over a phone's play area. Unlike `Phone::drag` it lets no time pass, so that two can move at
/// once.
class WanderingFinger {
public:
    WanderingFinger(sim::Phone& phone, uint64_t seed) : phone_(phone), random_(seed) {}

    /// One frame's worth. Returns whether a stroke has ended.
    bool step() {
        using enum Press::Phase;
        // The strip lies right below the play area, and the input rounds a place to a quarter unit: a stroke
        // that began on the very edge would go to the strip and draw nothing.
        const Box whole = phone_.app().dim.playArea();
        const Box area{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
        heading_ += random_.fraction() - 0.5;
        const Point next = place_ + Point{std::cos(heading_), std::sin(heading_)} * 5;
        place_ = area.contains(next) ? next : area.centre();

        const Press::Phase phase = framesLeft_ == 0 ? Began : framesLeft_ == 1 ? Ended : Moved;
        framesLeft_ = phase == Began ? random_.between(10, 40) : framesLeft_ - 1;
        phone_.app().engine.stage.input().press(phase, place_);
        return phase == Ended;
    }

private:
    sim::Phone& phone_;
    Random random_;
    Point place_;
    double heading_ = 0;
    int framesLeft_ = 0;
};

}  // namespace quimbly::bench
