#pragma once

#include "live/channel/flood_guard.h"
#include "live/draw/pen.h"
#include "live/screen/bar.h"

namespace quimbly::live {

/// The lines of both sides. Each side can undo its own, and either can throw them all away.
class Drawing {
public:
    Drawing(Vesk& vesk, Bar& bar);

    Pen pen;

    void setDrawMode(bool on);

    /// Does nothing outside draw mode.
    void beginStroke(Point start);
    bool strokeUnderWay() const { return stroke_.has_value(); }
    void extendStroke(Point to);
    /// Sends the line whole.
    void endStroke();
    /// Takes the line away again, since the partner will never get it.
    void cancelStroke();
    void trash();

    void receiveLine(const Element& element);
    void doEraseRemote();
    void clear();

private:
    struct Stroke {
        Line line;
        std::vector<Point> points;
    };

    void doErase();

    Vesk& vesk_;
    Bar& bar_;
    bool drawModeOn_ = false;
    std::optional<Stroke> stroke_;
    /// The own lines and the partner's, oldest first.
    std::vector<Line> dObj_, dObjRemote_;
    /// For the length of the partner's lines.
    Allowance ink_;
};

}  // namespace quimbly::live
