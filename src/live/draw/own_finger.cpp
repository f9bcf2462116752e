/*
 * Turns a press on the play area into a finger picture, a line or a trail of dots, and elements
 * for the partner. The catcher only picks up the start of a press; the picture then takes the
 * focus and receives the rest. Every phase, the first included, runs through myMove().
 */
#include "live/draw/own_finger.h"

#include "live/draw/finger_marks.h"

namespace quimbly::live {

OwnFinger::OwnFinger(Vesk& vesk, Drawing& drawing) : vesk_(vesk), drawing_(drawing) {
    vesk.layers.catcher.addRect(vesk.dim.contentArea(), {.fill = kWhite, .alpha = 0.1});
    vesk.layers.catcher.onPress([this](const Press& press) {
        if (press.began()) myVesk(press);
        return false;  // The music popup lies below.
    });
    vesk.channel.sent.listen(vesk.visit, [this] { throttle_.reset(); });
}

void OwnFinger::myVesk(const Press& press) {
    finger_ = vesk_.layers.play.addImage("images/finger1.png", press.start, kFingerSize);
    finger_.takeFocus();
    finger_.onPress([this](const Press& later) {
        if (!later.began()) myMove(later);
        return true;
    });
    // Outside draw mode this starts nothing, so strokeUnderWay() is false and the moves of this
    // press leave dots.
    drawing_.beginStroke(press.start);
    myMove(press);
}

void OwnFinger::myMove(const Press& press) {
    finger_.setPosition(press.position);
    press.isOver() ? finger_.remove() : touching.raise(finger_);

    switch (press.phase) {
        case Press::Phase::Began: return send(Action::FingerDown, press);
        case Press::Phase::Stationary: return send(Action::FingerRest, press);
        case Press::Phase::Moved:
            drawing_.strokeUnderWay() ? drawing_.extendStroke(press.position)
                                      : addTrailDot(vesk_.layers.play, finger_, press.position, kGreen);
            return send(Action::FingerMove, press);
        case Press::Phase::Ended: drawing_.endStroke(); return send(Action::FingerUp, press);
        case Press::Phase::Cancelled: drawing_.cancelStroke(); return send(Action::FingerCancel, press);
    }
}

void OwnFinger::send(Action action, const Press& press) {
    // Only sending is throttled. The picture and the line or dots have already followed the move
    // by now.
    if (throttle_.lets(action, press.id)) {
        vesk_.appendElement(Element::at(action, press.position, numberText(press.id)));
    }
}

}  // namespace quimbly::live
