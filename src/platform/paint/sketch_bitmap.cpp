/*
 * Keeps a sketch's bitmap up to date by comparing its lines with those painted last time. Areas
 * where a line vanished or grew are cleared and painted again with the surviving lines, and new
 * lines then go on top. `painted_` carries ids, point counts and bounds from one update to the
 * next.
 */
#include "platform/paint/sketch_bitmap.h"

#include <QRegion>

#include "platform/paint/qt_picture.h"
#include "platform/paint/stroke.h"

namespace quimbly {
namespace {

/// Each area costs a pass over the lines, so more than these are painted as one.
constexpr int kMostAreas = 8;

}  // namespace

void SketchBitmap::update(const Node& sketch, const Transform& toPixels, QSize screen) {
    if (image_.size() != screen || toPixels_ != toPixels) {
        image_ = clearImage(screen);
        toPixels_ = toPixels;
        painted_.clear();
    }

    // Lines keep their order, so one walk along both lists tells which were removed, grew or are new.
    std::vector<Painted> kept, added;
    kept.reserve(sketch.children.size());
    QRegion stale;
    QRect removed;
    auto old = painted_.begin();
    for (const auto& child : sketch.children) {
        const auto* line = std::get_if<LineShape>(&child->shape);
        if (!line || !child->visible || line->points.empty()) continue;
        for (; old != painted_.end() && old->id != child->id; ++old) removed |= old->bounds;

        if (old == painted_.end()) {
            added.push_back({child->id, line->points.size(), strokeBounds(*line, toPixels), line});
            continue;
        }
        // The last old point starts the first new segment: from 5 points to 7, the bounds run from
        // index 4. With no new points they are empty.
        const QRect growth = strokeBounds(*line, toPixels, old->points - 1);
        if (!growth.isEmpty()) stale += growth;
        kept.push_back({child->id, line->points.size(), old->bounds | growth, line});
        ++old;
    }
    for (; old != painted_.end(); ++old) removed |= old->bounds;

    // `repaint` writes to the rows unchecked, so the areas must lie within the image.
    stale = (stale + removed) & image_.rect();
    if (stale.rectCount() > kMostAreas) stale = stale.boundingRect();
    for (const QRect& area : stale) repaint(area, kept);
    for (const Painted& line : added) stroke(*line.shape, toPixels, line.bounds, image_);

    painted_ = std::move(kept);
    painted_.insert(painted_.end(), added.begin(), added.end());
    inked_ = {};
    for (const Painted& line : painted_) inked_ |= line.bounds;
    inked_ &= image_.rect();
}

void SketchBitmap::repaint(QRect area, const std::vector<Painted>& lines) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(image_.scanLine(y)) + area.left(), area.width(), 0);
    }
    for (const Painted& line : lines) stroke(*line.shape, toPixels_, line.bounds & area, image_);
}

}  // namespace quimbly
