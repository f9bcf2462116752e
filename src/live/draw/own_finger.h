#pragma once

#include "live/draw/drawing.h"
#include "live/protocol/move_throttle.h"

namespace quimbly::live {

/// The user's finger on the play area, which leaves a trail or, in draw mode, a line.
class OwnFinger {
public:
    OwnFinger(Vesk& vesk, Drawing& drawing);

    /// The finger has come down, rests or has moved: the time to see what it touches.
    Signal<const DisplayObject&> touching;

private:
    void myVesk(const Press& press);
    void myMove(const Press& press);
    void send(Action action, const Press& press);

    Vesk& vesk_;
    Drawing& drawing_;
    Image finger_;
    MoveThrottle throttle_;
};

}  // namespace quimbly::live
