/*
 * Tells sideways drags from choices and moves one content group accordingly. Presses and the wheel
 * steer the scroller, and the end of each frame advances it and places the content. A flag
 * remembers that the user set the row moving, so that the start and the end of such a scroll are
 * each reported once.
 */
#include "engine/widgets/scroll_row.h"

namespace quimbly {
namespace {

constexpr double kSlop = 5;

}  // namespace

ScrollRow::ScrollRow(Engine& engine, const Group& parent, Box box, double contentWidth)
    : box_(box), frame_(parent.addGroup()) {
    scroller_.setLimit(contentWidth - box.width());
    frame_.setClip(box);
    frame_.addHitArea(box);
    content_ = frame_.addGroup({box.left, box.top});
    frame_.swallowInput();
    frame_.onPress([this](const Press& press) { return handle(press); });
    frame_.onWheel([this](Point distance) {
        beginScrolling();
        // Both axes count, so a plain vertical wheel moves the row too.
        scroller_.scrollTo(offset() - distance.x - distance.y, 100ms);
        return true;
    });
    engine.frameEnding.listen(lifetime_, [this] { step(); });
}

void ScrollRow::scrollTo(double offset, Millis time) {
    // Cleared first, so that step() reports no end for a scroll that the program asked for.
    scrolledByUser_ = false;
    scroller_.scrollTo(offset, time);
    place();
}

bool ScrollRow::handle(const Press& press) {
    if (press.began()) {
        frame_.takeFocus();
        gesture_ = Gesture::Undecided;
    } else if (press.moved()) {
        if (gesture_ == Gesture::Undecided && std::abs(press.position.x - press.start.x) > kSlop) {
            gesture_ = Gesture::Dragging;
            // Gripping where the press began lets the content catch up with the slop.
            scroller_.grab(press.start.x);
            beginScrolling();
        }
        // Has no effect while the press is undecided, since the scroller has no grip yet.
        scroller_.drag(press.position.x);
    } else if (press.isOver()) {
        const Gesture gesture = std::exchange(gesture_, Gesture::None);
        if (gesture == Gesture::Dragging) scroller_.release();
        if (gesture == Gesture::Undecided && press.ended() && box_.contains(press.position) && onChoose) {
            // The callback may destroy the row and onChoose with it, so a copy is called, and no
            // member is touched afterwards.
            const auto choose = onChoose;
            choose(press.position - content_.position());
        }
    }
    return true;
}

void ScrollRow::beginScrolling() {
    if (!std::exchange(scrolledByUser_, true) && onScrollBegan) onScrollBegan();
}

void ScrollRow::step() {
    scroller_.step();
    place();
    // A finger may hold the row still in the middle of a drag; that is not yet the end.
    if (!scrolledByUser_ || gesture_ == Gesture::Dragging || scroller_.moving()) return;
    scrolledByUser_ = false;
    if (onScrollEnded) onScrollEnded();
}

void ScrollRow::place() {
    content_.setPosition({box_.left - offset(), box_.top});
}

}  // namespace quimbly
