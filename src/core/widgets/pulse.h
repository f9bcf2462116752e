#pragma once

#include "engine/display/objects.h"

namespace quimbly {

struct PulseTarget {
    double alpha;
    double scale = 1;
};

/// Moves an object to `target` in 500 ms and back to how it is now in 500 ms, over and over, until it is
/// removed, its transitions are cancelled, or `goOn`, which is asked after every half, returns false.
inline void pulse(const DisplayObject& object, PulseTarget target, std::function<bool()> goOn = {}) {
    const PulseTarget back{object.alpha(), object.scale()};
    object.animate({.time = 500ms, .alpha = target.alpha, .scale = target.scale, .onComplete = [=] {
                        if (!goOn || goOn()) pulse(object, back, goOn);
                    }});
}

}  // namespace quimbly
