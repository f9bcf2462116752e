/*
 * Keeps the lines of both sides on one layer, with a list for each side so that an undo takes the
 * newest line of the side that asked. A local stroke grows point by point between its begin and
 * its end, and is sent whole when it ends. Lines that arrive are fitted to the screen, cut to a
 * greatest length and charged against an ink allowance before they are painted.
 */
#include "live/draw/drawing.h"

#include "live/protocol/points.h"

namespace quimbly::live {
namespace {

/// In content units: about a minute of the wildest scribbling.
constexpr double kLongestLine = 100'000;
constexpr double kInkPerSecond = 10'000;

/// What a line costs to paint grows with its length, which a few bytes can make enormous. Returns the
/// length that is left.
double cutToLength(std::vector<Point>& points) {
    // Steps of 60,000 and 50,000 would exceed the limit together, so the third point and all after
    // it go, and 60,000 is returned.
    double length = 0;
    for (size_t next = 1; next < points.size(); ++next) {
        const double step = distance(points[next - 1], points[next]);
        if (length + step > kLongestLine) {
            points.resize(next);
            break;
        }
        length += step;
    }
    return length;
}

// The list must not be empty; both callers check.
void removeNewest(std::vector<Line>& lines) {
    lines.back().remove();
    lines.pop_back();
}

}  // namespace

// The ink starts with enough for two of the longest lines, and grows back by one such line in ten
// seconds.
Drawing::Drawing(Vesk& vesk, Bar& bar) : vesk_(vesk), bar_(bar), ink_(2 * kLongestLine, kInkPerSecond) {
    setDrawMode(State::drawMode);
    bar.undoPressed.listen(vesk.visit, [this] { doErase(); });
}

void Drawing::setDrawMode(bool on) {
    drawModeOn_ = on;
    bar_.showEraser(on);
}

void Drawing::beginStroke(Point start) {
    if (drawModeOn_)
        stroke_ = Stroke{vesk_.layers.lines.addLine({start}, pen.colour(), pen.width()), {start}};
}

// Needs a stroke under way, which beginStroke starts in draw mode only.
void Drawing::extendStroke(Point to) {
    stroke_->line.append(to);
    stroke_->points.push_back(to);
}

void Drawing::endStroke() {
    // Taking the stroke out first makes a second end, or a later cancel, do nothing.
    const auto stroke = std::exchange(stroke_, std::nullopt);
    if (!stroke) return;
    // A single point leaves no line to undo here; receiveLine ignores one likewise.
    stroke->points.size() > 1 ? dObj_.push_back(stroke->line) : stroke->line.remove();
    vesk_.appendElement({.id = pointsString(stroke->points),
                         .x = numberText(pen.drawColorId),
                         .y = numberText(pen.drawStrokeId),
                         .action = Action::Line});
}

void Drawing::cancelStroke() {
    if (const auto stroke = std::exchange(stroke_, std::nullopt)) stroke->line.remove();
}

void Drawing::doErase() {
    if (!drawModeOn_ || dObj_.empty()) return;
    vesk_.playSound("sounds/eraser.mp3");
    removeNewest(dObj_);
    vesk_.sendNow({.action = Action::Undo});
}

void Drawing::trash() {
    clear();
    if (vesk_.hasAudience()) vesk_.appendElement({.id = "", .action = Action::Trash});
}

void Drawing::receiveLine(const Element& element) {
    std::vector<Point> points = dStrToTable(element.id);
    if (points.size() < 2) return;
    for (Point& point : points) {
        // Done before the length is measured, so that the ink pays for the line as it will be
        // painted.
        point = vesk_.withinReach({std::min(point.x, vesk_.dim.xB), std::min(point.y, vesk_.dim.yB)});
    }
    // A line that the ink does not cover is dropped whole, and takes no ink.
    if (!ink_.take(cutToLength(points), vesk_.app.engine.timers.now())) return;
    const Pen theirs{wholeIn(element.x), wholeIn(element.y)};
    dObjRemote_.push_back(vesk_.layers.lines.addLine(std::move(points), theirs.colour(), theirs.width()));
}

void Drawing::doEraseRemote() {
    if (!dObjRemote_.empty()) removeNewest(dObjRemote_);
}

void Drawing::clear() {
    vesk_.playSound("sounds/trash.mp3");
    // A stroke under way would otherwise go on adding to a line that the layer no longer has.
    cancelStroke();
    vesk_.layers.lines.clear();
    // Both lists go with the layer, or an undo would spend itself on a line already gone.
    dObj_.clear();
    dObjRemote_.clear();
}

}  // namespace quimbly::live
