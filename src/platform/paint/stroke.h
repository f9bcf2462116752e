#pragma once

// Lines are rasterised here rather than by QPainter, whose stroker needs most of a millisecond for each
// and cannot redo a small part of one. A pixel's ink depends only on its distance to the line, so any
// area can be painted again, at a cost that depends on the area alone, with exactly the same result.

#include <QImage>

#include "engine/display/node.h"

namespace quimbly {

/// The pixels that the line can touch from its point number `from` on.
QRect strokeBounds(const LineShape& line, const Transform& toPixels, size_t from = 0);

/// Paints the part of the line that lies in `area` over a premultiplied or opaque 32-bit image.
void stroke(const LineShape& line, const Transform& toPixels, QRect area, QImage& target);

}  // namespace quimbly
