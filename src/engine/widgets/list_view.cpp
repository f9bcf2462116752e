/*
 * Turns presses, wheel turns and frame ends into a scrolling list. The press handlers decide what
 * a gesture is and pass the finger on to the scroller; at the end of a frame the list advances the
 * scroller, shifts the content group and creates or removes row groups to match the view. Row
 * edges are kept in content coordinates, which start at the top of the first row, so scrolling
 * changes one position and no row.
 */
#include "engine/widgets/list_view.h"

namespace quimbly {
namespace {

/// How far a finger may stray before its press stops being a tap.
constexpr double kSlop = 10;

}  // namespace

ListView::ListView(Engine& engine, const Group& parent, const Options& options)
    : options_(options), scroller_(options.physics), frame_(parent.addGroup()), scope_(engine.timers) {
    frame_.setClip(options.box);
    frame_.addHitArea(options.box);
    content_ = frame_.addGroup({options.box.left, options.box.top});
    frame_.onPress([this](const Press& press) { return handle(press); });
    frame_.onWheel([this](Point distance) {
        // scrollTo keeps the target within the limits, so the wheel cannot stretch the list beyond
        // an end as a finger can.
        scroller_.scrollTo(scroller_.offset() - distance.y);
        return true;
    });
    engine.frameEnding.listen(scope_, [this] { step(); });
}

// A row starts where the last one ends, which keeps the bottoms in the ascending order that rowAt
// searches. Heights of 40 and 60 in a box 80 high give rows 0 to 40 and 40 to 100, and a limit of
// 20.
void ListView::insertRow(double height) {
    const double top = rows_.empty() ? 0 : rows_.back().bottom;
    rows_.push_back({top, top + height, kRowColour});
    scroller_.setLimit(top + height - options_.box.height());
}

void ListView::deleteAllRows() {
    rows_.clear();
    redraw();
    scroller_.setLimit(0);
    // This also drops the scroller's grip, so a finger still down drags nothing until its next
    // press.
    scroller_.scrollTo(0);
    // The row under the finger is gone, and the one that takes its place is not what the user meant.
    if (pressedRow_ && gesture_ != Gesture::None) gesture_ = Gesture::Spent;
    // Without a row the mark timer does nothing, so it cannot index into the emptied list.
    pressedRow_.reset();
}

void ListView::setRowColour(size_t row, Colour colour) {
    if (row >= rows_.size() || std::exchange(rows_[row].colour, colour) == colour) return;
    // Forgetting the drawn row is enough: layOut draws it again with the new colour if it is in
    // view.
    if (const auto stale = drawn_.extract(row)) stale.mapped().remove();
}

void ListView::redraw() {
    content_.clear();
    drawn_.clear();
}

bool ListView::handle(const Press& press) {
    if (press.began()) began(press);
    if (press.moved()) moved(press);
    if (press.isOver()) lifted(press);
    return true;
}

void ListView::began(const Press& press) {
    frame_.takeFocus();
    // A finger that stops a gliding list has done its work.
    gesture_ = scroller_.moving() && scroller_.overshoot() == 0 ? Gesture::Scrolling : Gesture::Undecided;
    // Grabbing sets the speed to 0, so the test of moving() has to come before it.
    scroller_.grab(press.position.y);

    // From the screen to the content: with the box at 100 and an offset of 250, a finger at 160 is
    // at 310. Below the last row rowAt returns the row count, which becomes no row.
    const size_t row = rowAt(press.position.y - options_.box.top + scroller_.offset());
    pressedRow_ = row < rows_.size() ? std::optional(row) : std::nullopt;
    markTimer_ = scope_.after(options_.pressDelay, [this] {
        // The gesture may have been decided, or the rows deleted, while the timer ran.
        if (gesture_ != Gesture::Undecided || !pressedRow_) return;
        const Row& pressed = rows_[*pressedRow_];
        pressedMark_ = content_.addRect({0, pressed.top, options_.box.width(), pressed.bottom},
                                        {.fill = kBlack, .alpha = 0.08});
    });
    report(ScrollEvent::Kind::Began);
}

void ListView::moved(const Press& press) {
    const Point travelled = press.position - press.start;
    if (gesture_ == Gesture::Undecided && distance(press.position, press.start) > kSlop) {
        // The longer axis wins, and a tie scrolls. A finger 9 across and 6 down has gone about
        // 10.8, past the slop, and counts as sideways.
        gesture_ = std::abs(travelled.x) > std::abs(travelled.y) ? Gesture::Sideways : Gesture::Scrolling;
        unmarkRow();
    }
    if (gesture_ == Gesture::Scrolling) {
        // The grip dates from the start of the press, so the content also catches up with the
        // distance travelled before the gesture was decided.
        scroller_.drag(press.position.y);
        report(ScrollEvent::Kind::Moved);
    } else if (gesture_ == Gesture::Sideways && std::abs(travelled.x) > options_.swipeDistance) {
        // Spent keeps one press from reporting a second swipe, or a tap when it is lifted.
        gesture_ = Gesture::Spent;
        report(travelled.x < 0 ? RowEvent::Kind::SwipeLeft : RowEvent::Kind::SwipeRight, press);
    }
}

void ListView::lifted(const Press& press) {
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    unmarkRow();
    // Every press grabbed the scroller, so every press must let go, taps and swipes included;
    // otherwise a list beyond its end would never spring back.
    scroller_.release();
    if (!press.ended()) return;
    if (gesture == Gesture::Scrolling) reportLimit();
    if (gesture == Gesture::Undecided) report(RowEvent::Kind::Tap, press);
}

void ListView::unmarkRow() {
    markTimer_.cancel();
    pressedMark_.remove();
}

void ListView::report(RowEvent::Kind kind, const Press& press) {
    if (onRowEvent) onRowEvent({kind, pressedRow_, press.start});
}

void ListView::report(ScrollEvent::Kind kind) {
    if (onScroll) onScroll({kind, -scroller_.offset()});
}

void ListView::reportLimit() {
    const double beyond = scroller_.overshoot();
    if (beyond != 0) report(beyond < 0 ? ScrollEvent::Kind::TopLimit : ScrollEvent::Kind::BottomLimit);
}

void ListView::step() {
    const bool wasInside = scroller_.overshoot() == 0;
    // The limit is reported on the frame that crosses it, not on those that spring back. Under a
    // finger step() returns false, and lifted() reports instead.
    if (scroller_.step() && wasInside) reportLimit();
    layOut();
}

void ListView::layOut() {
    content_.setPosition({options_.box.left, options_.box.top - scroller_.offset()});

    const size_t first = rowAt(scroller_.offset());
    // One past the last row in view. With rows of 50, an offset of 120 and a box 200 high, first
    // is 2 and end is 7.
    const size_t end = std::min(rowAt(scroller_.offset() + options_.box.height()) + 1, rows_.size());
    std::erase_if(drawn_, [&](const auto& row) {
        const bool outOfView = row.first < first || row.first >= end;
        // The group has to be taken off the screen before its handle is erased from the map.
        if (outOfView) row.second.remove();
        return outOfView;
    });
    for (size_t row = first; row < end; ++row) {
        if (!drawn_.contains(row)) drawn_.emplace(row, draw(row));
    }
}

Group ListView::draw(size_t row) const {
    const double width = options_.box.width();
    const double height = rows_[row].bottom - rows_[row].top;
    const Group view = content_.addGroup({0, rows_[row].top});
    view.addRect({0, 0, width, height}, {.fill = rows_[row].colour});
    view.addRect({0, height - 0.5, width, height}, {.fill = options_.lineColour});
    if (onRender) onRender(row, view);
    return view;
}

// Finds the first row whose bottom lies below contentY, so an edge belongs to the row under it.
// For rows 0 to 40 and 40 to 100, 40 gives row 1, 100 gives 2, meaning none, and anything above
// the list gives row 0.
size_t ListView::rowAt(double contentY) const {
    return static_cast<size_t>(std::ranges::upper_bound(rows_, contentY, {}, &Row::bottom) - rows_.begin());
}

}  // namespace quimbly
