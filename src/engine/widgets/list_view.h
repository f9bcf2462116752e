#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets/scroller.h"

namespace quimbly {

struct RowEvent {
    /// A tap is any press that is lifted without having scrolled or swiped.
    enum class Kind { Tap, SwipeLeft, SwipeRight };

    Kind kind;
    /// Counted from 0; none for a gesture that began below the last row.
    std::optional<size_t> row;
    /// Where it began, on the screen.
    Point position;
};

struct ScrollEvent {
    /// A limit is reported when the content is let go beyond it, or glides into it.
    enum class Kind { Began, Moved, TopLimit, BottomLimit };

    Kind kind;
    /// How far the content lies below its resting place at the top; negative once scrolled.
    double contentPosition;
};

/// A vertical list that draws only the rows in view, so its length costs nothing.
class ListView {
public:
    static constexpr Colour kRowColour = kWhite.withAlpha(0.7);

    struct Options {
        /// On the screen.
        Box box;
        Scroller::Physics physics;
        /// How long a finger rests on a row before the row is marked as pressed.
        Millis pressDelay = 200ms;
        double swipeDistance = 50;
        Colour lineColour = Colour::grey(0.8);
    };

    ListView(Engine& engine, const Group& parent, const Options& options);
    ~ListView() { frame_.remove(); }

    /// Draws a row into `view`, whose origin is the row's top left corner.
    std::function<void(size_t row, const Group& view)> onRender;
    std::function<void(const RowEvent&)> onRowEvent;
    std::function<void(const ScrollEvent&)> onScroll;

    /// Rows are drawn when the frame ends, so their data may be put in place before or after.
    void insertRow(double height);
    /// Also returns to the top.
    void deleteAllRows();
    void setRowColour(size_t row, Colour colour);
    /// Has the rows in view drawn again.
    void redraw();
    size_t rowCount() const { return rows_.size(); }
    bool isPressed() const { return gesture_ != Gesture::None; }

private:
    struct Row {
        double top, bottom;
        Colour colour;
    };
    enum class Gesture { None, Undecided, Scrolling, Sideways, Spent };

    bool handle(const Press& press);
    void began(const Press& press);
    void moved(const Press& press);
    void lifted(const Press& press);
    void unmarkRow();
    void report(RowEvent::Kind kind, const Press& press);
    void report(ScrollEvent::Kind kind);
    void reportLimit();
    void step();
    void layOut();
    Group draw(size_t row) const;
    size_t rowAt(double contentY) const;

    Options options_;
    Scroller scroller_;
    Group frame_;
    Group content_;
    std::vector<Row> rows_;
    std::map<size_t, Group> drawn_;
    Gesture gesture_ = Gesture::None;
    std::optional<size_t> pressedRow_;
    Rect pressedMark_;
    Timer markTimer_;
    Scope scope_;
};

}  // namespace quimbly
