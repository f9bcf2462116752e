/*
 * Rasterises a line by the distance of each pixel's centre from its segments. `stroke` clips the
 * area, lets `Coverage` gather the largest share per pixel, and blends the colour once at the end,
 * so a translucent line does not darken where it crosses itself. `strokeBounds` uses the same
 * reach, so its rectangle and the ink agree.
 */
#include "platform/paint/stroke.h"

#include <limits>

#include "platform/paint/conversions.h"

namespace quimbly {
namespace {

/// The distance from the middle of the line at which its soft edge has faded out.
double reachOf(const LineShape& line, const Transform& toPixels) {
    // The line counts as at least one pixel wide: width 4 at scale 2 reaches 8 / 2 + 0.5 = 4.5,
    // width 0.1 at scale 1 reaches 1.
    return std::max(1.0, line.width * std::hypot(toPixels.a, toPixels.b)) / 2 + 0.5;
}

QRect pixelsAround(Box box, double reach) {
    return toPixels(Box{box.left - reach, box.top - reach, box.right + reach, box.bottom + reach});
}

/// Multiplies all four channels by `factor` / 255, two at a time.
QRgb faded(QRgb pixel, uint factor) {
    const auto pair = [factor](uint channels) {
        // Each product takes at most 255 * 255 + 128 = 65153, which fits its 16 bits, so channels
        // do not spill into each other. The next line divides by 255, rounded: 200 * 128 gives
        // 100.
        const uint product = (channels & 0xff00ff) * factor + 0x800080;
        return ((product + ((product >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    };
    return pair(pixel) | pair(pixel >> 8) << 8;
}

/// How much of each pixel of an area one line covers. Where its segments overlap, the larger share counts.
class Coverage {
public:
    explicit Coverage(QRect area) : area_(area) {}

    void addSegment(Point from, Point to, double reach) {
        const Box box{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                      std::max(from.y, to.y)};
        const QRect near = pixelsAround(box, reach) & area_;
        const Point step = to - from;
        const double lengthSquared = step.x * step.x + step.y * step.y;
        if (near.isEmpty() || !std::isfinite(lengthSquared)) return;
        // Put off until here so that a line that misses the area allocates nothing.
        if (rows_.empty()) allocate();

        // Two equal points make `along` 0, which leaves a round dot.
        const double inverse = lengthSquared > 1e-12 ? 1 / lengthSquared : 0;
        const bool level = std::abs(step.y) < 1;
        const double slope = level ? 0 : step.x / step.y;
        // A row cuts the slanted band over a longer run: at slope 1 a reach of 2 spans 2.83
        // columns to each side. Nearly level segments would give a huge slope, so they scan the
        // whole width.
        const double halfRun = reach * std::sqrt(1 + slope * slope);
        for (int y = near.top(); y <= near.bottom(); ++y) {
            const double dy = y + 0.5 - from.y;
            int left = near.left(), right = near.right();
            if (!level) {
                left = std::max(left, toPixel(from.x + dy * slope - halfRun));
                right = std::min(right, toPixel(from.x + dy * slope + halfRun));
            }
            if (left > right) continue;
            Row& row = rows_[y - area_.top()];
            row = {std::min(row.left, left), std::max(row.right, right)};
            uint8_t* share = shareAt(left, y);
            for (int x = left; x <= right; ++x, ++share) {
                if (*share == 255) continue;
                const double dx = x + 0.5 - from.x;
                const double along = std::min(std::max((dx * step.x + dy * step.y) * inverse, 0.0), 1.0);
                const Point off = Point{dx, dy} - step * along;
                const double squared = off.x * off.x + off.y * off.y;
                if (!(squared < reach * reach)) continue;
                // The share is full up to one pixel inside the reach, then fades: with 4.5,
                // distance 3.5 gives 255 and 4 gives 127.
                const double covered = std::min(reach - std::sqrt(squared), 1.0);
                *share = std::max(*share, static_cast<uint8_t>(covered * 255));
            }
        }
    }

    void blend(QRgb premultiplied, QImage& target) {
        for (int index = 0; index < std::ssize(rows_); ++index) {
            const auto [left, right] = rows_[index];
            if (left > right) continue;
            const int y = area_.top() + index;
            auto* const pixels = reinterpret_cast<QRgb*>(target.scanLine(y));
            const uint8_t* share = shareAt(left, y);
            for (int x = left; x <= right; ++x, ++share) {
                if (*share == 0) continue;
                const QRgb ink = faded(premultiplied, *share);
                // Both terms are premultiplied, and the second is at most 255 less the ink's
                // alpha, so no channel overflows.
                pixels[x] = ink + faded(pixels[x], 255 - qAlpha(ink));
            }
        }
    }

private:
    /// The columns of a row that were touched.
    struct Row {
        int left = std::numeric_limits<int>::max();
        int right = -1;
    };

    void allocate() {
        rows_.resize(area_.height());
        shares_.resize(rows_.size() * area_.width());
    }
    uint8_t* shareAt(int x, int y) { return &shares_[(y - area_.top()) * area_.width() + x - area_.left()]; }

    QRect area_;
    std::vector<Row> rows_;
    std::vector<uint8_t> shares_;
};

}  // namespace

QRect strokeBounds(const LineShape& line, const Transform& toPixels, size_t from) {
    // A segment takes two points, so a single one has no bounds.
    if (from + 1 >= line.points.size()) return {};
    constexpr double kNone = std::numeric_limits<double>::infinity();
    Box box{kNone, kNone, -kNone, -kNone};
    for (size_t index = from; index < line.points.size(); ++index) {
        const Point p = toPixels(line.points[index]);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    }
    return pixelsAround(box, reachOf(line, toPixels));
}

void stroke(const LineShape& line, const Transform& toPixels, QRect area, QImage& target) {
    // `blend` writes without bounds checks, so the area must lie within the target.
    area &= target.rect();
    if (area.isEmpty()) return;
    const double reach = reachOf(line, toPixels);
    Coverage coverage(area);
    for (size_t index = 1; index < line.points.size(); ++index) {
        coverage.addSegment(toPixels(line.points[index - 1]), toPixels(line.points[index]), reach);
    }
    coverage.blend(qPremultiply(toQt(line.colour).rgba()), target);
}

}  // namespace quimbly
