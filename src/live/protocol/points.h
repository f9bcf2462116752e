#pragma once

// A whole line as the one field "x1*y1*x2*y2*...".

#include <string>
#include <vector>

#include "engine/util/geometry.h"

namespace quimbly::live {

/// Keeps every point, unless the line is too long for one message: then it is thinned evenly until it fits.
std::string pointsString(const std::vector<Point>& points);

/// No points at all when one of the numbers does not parse. A lone last number is ignored.
std::vector<Point> dStrToTable(std::string_view text);

}  // namespace quimbly::live
