/*
 * Writes a line of points as numbers joined by "*", and reads it back in pairs. A line that is too
 * long is joined again with ever wider steps until it fits.
 */
#include "live/protocol/points.h"

#include "engine/util/strings.h"
#include "live/protocol/message.h"

namespace quimbly::live {
namespace {

constexpr size_t kMaxPointsBytes = kMaxMessageBytes - 1024;

/// Every `step`th point, and the last.
std::string join(const std::vector<Point>& points, size_t step) {
    std::string text;
    for (size_t i = 0; i < points.size(); ++i) {
        // The first point stays too, as 0 divides by any step: of ten points, step 4 keeps those
        // at 0, 4, 8 and 9.
        if (i % step != 0 && i + 1 != points.size()) continue;
        text += (i > 0 ? "*" : "") + numberText(points[i].x) + "*" + numberText(points[i].y);
    }
    return text;
}

}  // namespace

std::string pointsString(const std::vector<Point>& points) {
    // Ends because a step as long as the line leaves just its two ends.
    for (size_t step = 1;; ++step) {
        if (std::string text = join(points, step); text.size() <= kMaxPointsBytes) return text;
    }
}

std::vector<Point> dStrToTable(std::string_view text) {
    const std::vector<std::string_view> numbers = split(text, '*');
    std::vector<Point> points;
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const auto x = parseNumber(numbers[i]), y = parseNumber(numbers[i + 1]);
        if (!x || !y) return {};
        points.push_back({*x, *y});
    }
    return points;
}

}  // namespace quimbly::live
