#pragma once

#include <QColor>
#include <QRect>
#include <QTransform>

#include "engine/util/colour.h"
#include "engine/util/geometry.h"

namespace quimbly {

inline QColor toQt(Colour colour) {
    return {colour.red, colour.green, colour.blue, colour.alpha};
}

inline QRectF toQt(Box box) {
    return {box.left, box.top, box.width(), box.height()};
}

inline QTransform toQt(const Transform& t) {
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

inline Size sizeOf(QSize size) {
    return {static_cast<double>(size.width()), static_cast<double>(size.height())};
}

/// The nearest whole pixel. Safe for every number, since coordinates come from partners.
inline int toPixel(double value) {
    constexpr double kFarAway = 1 << 14;
    return static_cast<int>(std::floor((value > -kFarAway ? std::min(value, kFarAway) : -kFarAway) + 0.5));
}

/// Never empty.
inline QSize toPixels(Size size) {
    return {std::max(1, toPixel(size.width)), std::max(1, toPixel(size.height))};
}

/// Rounds each edge, so that boxes which touch still do.
inline QRect toPixels(Box box) {
    const int left = toPixel(box.left), top = toPixel(box.top);
    return {left, top, std::max(0, toPixel(box.right) - left), std::max(0, toPixel(box.bottom) - top)};
}

}  // namespace quimbly
