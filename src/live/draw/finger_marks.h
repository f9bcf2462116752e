#pragma once

// What the own finger and the partner's have in common.

#include "engine/display/group.h"

namespace quimbly::live {

inline constexpr Size kFingerSize{40, 56};

/// Leaves a dot beneath `finger`, which fades and is then removed.
inline void addTrailDot(const Group& layer, const DisplayObject& finger, Point at, Colour colour) {
    const Circle dot = layer.addCircle(at, 10, {.fill = colour, .alpha = 0.5});
    dot.animate({.time = 2000ms, .alpha = 0, .onComplete = [dot] { dot.remove(); }});
    finger.toFront();
}

/// Whether two objects touch, each taken as a disc as wide as itself.
inline bool Collided(const DisplayObject& a, const DisplayObject& b) {
    return a && b && distance(a.position(), b.position()) < (a.size().width + b.size().width) / 2;
}

}  // namespace quimbly::live
