#pragma once

#include "engine/display/group.h"

namespace quimbly::live {

/// A thin line across the screen that shrinks towards the left edge as `time` runs out.
inline Rect addTimeBar(const Group& parent, Point centre, double width, Colour colour, Millis time,
                       Callback timeUp = {}) {
    const Rect bar = parent.addRect(Box::around(centre, {width, 2}), {.fill = colour});
    bar.animate({.time = time, .x = 0, .width = 1, .onComplete = std::move(timeUp)});
    return bar;
}

}  // namespace quimbly::live
