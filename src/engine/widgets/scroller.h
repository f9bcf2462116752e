#pragma once

#include <optional>

#include "engine/util/time.h"

namespace quimbly {

/// The motion of scrolled content along one axis: dragging, inertia, and springing back from beyond an end.
/// The offset is 0 at the start of the content and grows towards its end.
class Scroller {
public:
    struct Physics {
        /// The share of its speed that gliding content keeps from one frame to the next.
        double friction = 0.972;
        /// In units a millisecond.
        double maxVelocity = 2;
    };

    explicit Scroller(Physics physics) : physics_(physics) {}

    double offset() const { return offset_; }
    double limit() const { return limit_; }
    bool moving() const { return velocity_ != 0 || glide_ || overshoot() != 0; }
    /// How far the content is beyond its start (negative) or its end (positive).
    double overshoot() const;

    /// The greatest offset at which the content can rest.
    void setLimit(double limit);

    void grab(double finger);
    void drag(double finger);
    void release();
    /// Moves steadily to `offset`, kept within the limits; at once for a time of 0.
    void scrollTo(double offset, Millis time = 0ms);

    /// One frame. Returns whether the content moved by itself.
    bool step();

private:
    struct Grip {
        double finger;
        double offset;
        double offsetAtLastFrame;
    };
    struct Glide {
        double target;
        int framesLeft;
    };

    void coast();

    Physics physics_;
    double offset_ = 0;
    double limit_ = 0;
    double velocity_ = 0;  ///< units a frame
    std::optional<Grip> grip_;
    std::optional<Glide> glide_;
};

}  // namespace quimbly
