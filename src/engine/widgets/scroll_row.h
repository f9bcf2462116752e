#pragma once

#include "engine/engine.h"
#include "engine/widgets/scroller.h"

namespace quimbly {

/// A row that scrolls sideways and consumes every press on it. A press that moves more than five units
/// sideways scrolls; any other chooses the place where it ends.
class ScrollRow {
public:
    /// `box` is on the screen.
    ScrollRow(Engine& engine, const Group& parent, Box box, double contentWidth);
    ~ScrollRow() { frame_.remove(); }

    /// Receives a point in the content's coordinates. It may destroy the row.
    std::function<void(Point)> onChoose;
    Callback onScrollBegan;
    /// The row that the user scrolled has come to rest.
    Callback onScrollEnded;

    /// Its origin is the top left corner of the row when that is scrolled to its start.
    const Group& content() const { return content_; }
    /// How much of the content lies left of the box.
    double offset() const { return scroller_.offset(); }
    /// Stays within the content, and raises no event.
    void scrollTo(double offset, Millis time = 0ms);

private:
    enum class Gesture { None, Undecided, Dragging };

    bool handle(const Press& press);
    void beginScrolling();
    void step();
    void place();

    Box box_;
    Scroller scroller_{{.friction = 0.92}};
    Group frame_;
    Group content_;
    Gesture gesture_ = Gesture::None;
    bool scrolledByUser_ = false;
    Lifetime lifetime_;
};

}  // namespace quimbly
