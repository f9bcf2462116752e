#include "live/draw/partner_finger.h"

#include "live/draw/finger_marks.h"

namespace quimbly::live {
namespace {

constexpr Millis kFade = 3000ms;
constexpr Millis kGlide = 50ms;

}  // namespace

void PartnerFinger::down(const Element& element) {
    // A finger that was never lifted fades on where it is, and can no longer be brought back.
    finger_.animate({.delay = kFade + kGlide, .onComplete = [old = finger_] { old.remove(); }});
    id_ = element.id;
    place_ = vesk_.withinReach(element.point());
    finger_ = vesk_.layers.play.addImage("images/finger2.png", place_, kFingerSize);
    finger_.animate({.time = kFade, .alpha = 0});
}

void PartnerFinger::move(const Element& element) {
    if (!finger_ || element.id != id_) return;
    addTrailDot(vesk_.layers.play, finger_, place_, kPurple);
    place_ = vesk_.withinReach(element.point());
    finger_.cancelTransitions();
    finger_.animate({.time = kGlide, .x = place_.x, .y = place_.y, .alpha = 1});
    finger_.animate({.time = kFade, .delay = kGlide, .alpha = 0});
}

void PartnerFinger::up(const Element& element) {
    if (element.id == id_) finger_.remove();
}

}  // namespace quimbly::live
