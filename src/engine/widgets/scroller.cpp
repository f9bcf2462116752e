/*
 * Computes an offset frame by frame from one of three sources: a finger's grip, a timed glide, or
 * leftover speed with a spring at the ends. Grabbing and scrolling to a place cancel whatever
 * motion was under way, and step() must run once a frame because speeds and glides are counted in
 * frames.
 */
#include "engine/widgets/scroller.h"

#include <algorithm>
#include <cmath>

namespace quimbly {
namespace {

constexpr double kRestingSpeed = 0.3;
/// Beyond an end the content follows the finger by this share only.
constexpr double kStretch = 0.6;
/// The share of the overshoot that is left after a frame.
constexpr double kSpring = 0.75;

}  // namespace

double Scroller::overshoot() const {
    return offset_ - std::clamp(offset_, 0.0, limit_);
}

void Scroller::setLimit(double limit) {
    // The offset stays as it is; if it now lies beyond the end, later steps spring it back.
    limit_ = std::max(limit, 0.0);
}

void Scroller::grab(double finger) {
    // Undoes the stretch so that the content does not jump when caught beyond an end. With a limit
    // of 100 and an offset of 160, the grip starts at 200, and drag() turns that into 160 again.
    grip_ = {finger, offset_ - overshoot() + overshoot() / kStretch, offset_};
    glide_.reset();
    velocity_ = 0;
}

void Scroller::drag(double finger) {
    if (!grip_) return;
    offset_ = grip_->offset + grip_->finger - finger;
    offset_ -= overshoot() * (1 - kStretch);
}

void Scroller::release() {
    grip_.reset();
    const double fastest = physics_.maxVelocity * kMillisPerFrame;
    // Beyond an end the spring takes over from a speed of 0. Within the limits, less than 1 unit a
    // frame does not start a glide.
    velocity_ = overshoot() != 0 || std::abs(velocity_) < 1 ? 0 : std::clamp(velocity_, -fastest, fastest);
}

void Scroller::scrollTo(double offset, Millis time) {
    grip_.reset();
    glide_.reset();
    velocity_ = 0;
    const double target = std::clamp(offset, 0.0, limit_);
    // 100 ms make 6 frames; a time under half a frame rounds to 0 and jumps.
    const auto frames = static_cast<int>(std::lround(static_cast<double>(time.count()) / kMillisPerFrame));
    if (frames > 0) {
        glide_ = {target, frames};
    } else {
        offset_ = target;
    }
}

bool Scroller::step() {
    if (grip_) {
        // Smoothed, since a mouse does not report a move in every frame.
        velocity_ = std::lerp(velocity_, offset_ - grip_->offsetAtLastFrame, 0.5);
        grip_->offsetAtLastFrame = offset_;
        return false;
    }
    if (!moving()) return false;
    if (glide_) {
        // Dividing by the frames left gives equal steps: 60 units in 6 frames go 10 at a time, and
        // the last step lands on the target.
        offset_ = std::lerp(offset_, glide_->target, 1.0 / glide_->framesLeft);
        if (--glide_->framesLeft == 0) glide_.reset();
    } else {
        coast();
    }
    return true;
}

void Scroller::coast() {
    offset_ += velocity_;
    const double beyond = overshoot();
    velocity_ *= beyond == 0 ? physics_.friction : 0.5;
    if (std::abs(velocity_) < kRestingSpeed) velocity_ = 0;
    // An overshoot of 20 shrinks to 15, then 11.25. Below the resting speed it snaps to the end,
    // or moving() would stay true for very long.
    offset_ = std::clamp(offset_, 0.0, limit_) + (std::abs(beyond) < kRestingSpeed ? 0 : beyond * kSpring);
}

}  // namespace quimbly
