/*
 * Provides the value types for placing, measuring and mapping things on a plane, all in doubles
 * that are compared exactly. A box is stored by its edges, and its size and centre are worked out
 * on demand. Transforms map points and boxes, and are chained with `*`, where the right one is
 * applied first.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quimbly {

/// A place or a displacement in content units; y grows downwards.
struct Point {
    double x = 0;
    double y = 0;

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator*(Point a, double factor) { return {a.x * factor, a.y * factor}; }
    friend constexpr Point operator/(Point a, double divisor) { return {a.x / divisor, a.y / divisor}; }
    friend constexpr bool operator==(Point, Point) = default;
};

inline double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

constexpr Size square(double side) {
    return {side, side};
}

/// An upright rectangle.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr Box around(Point centre, Size size) {
        return {centre.x - size.width / 2, centre.y - size.height / 2, centre.x + size.width / 2,
                centre.y + size.height / 2};
    }

    constexpr double width() const { return right - left; }
    constexpr double height() const { return bottom - top; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // All four edges count as inside, so two boxes that share an edge both contain the points on
    // it.
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // Boxes that do not meet give a negative width or height: from 0 to 10 and from 20 to 30 gives
    // left 20, right 10 and width -10. Such a box contains no point, so `contains` needs no
    // special case.
    constexpr Box intersected(Box other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    friend constexpr bool operator==(Box, Box) = default;
};

/// An affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Scales, then turns clockwise, then moves.
    static Transform of(Point position, double degrees, Point scale) {
        if (degrees == 0) return {scale.x, 0, 0, scale.y, position.x, position.y};
        const double angle = degrees * std::numbers::pi / 180;
        const double cos = std::cos(angle), sin = std::sin(angle);
        // As y grows downwards, a positive angle turns clockwise: at 90 degrees and scale 1 the
        // point (1, 0) lands on (0, 1), which is below the origin.
        return {cos * scale.x, sin * scale.x, -sin * scale.y, cos * scale.y, position.x, position.y};
    }

    constexpr Point operator()(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// The upright box around the image of `box`.
    Box operator()(Box box) const {
        // The centre maps to the centre, and the extents add up without their signs. A box 4 wide
        // and 2 high, turned by 90 degrees, becomes 0 + 2 = 2 wide and 4 + 0 = 4 high. At slanted
        // angles the result is larger than the image itself, so combine transforms first rather
        // than map a box step by step.
        const double w = box.width(), h = box.height();
        return Box::around((*this)(box.centre()),
                           {std::abs(a * w) + std::abs(c * h), std::abs(b * w) + std::abs(d * h)});
    }

    /// First `inner`, then `outer`.
    friend constexpr Transform operator*(const Transform& outer, const Transform& inner) {
        // The inner offset passes through the whole outer map: an inner move by 3 under an outer
        // scale of 2 and move by 10 ends at 2 * 3 + 10 = 16.
        const Point origin = outer(Point{inner.tx, inner.ty});
        return {outer.a * inner.a + outer.c * inner.b,
                outer.b * inner.a + outer.d * inner.b,
                outer.a * inner.c + outer.c * inner.d,
                outer.b * inner.c + outer.d * inner.d,
                origin.x,
                origin.y};
    }

    friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace quimbly
