#pragma once

#include "engine/util/geometry.h"

namespace quimbly::config {

/// From this many pixels to a content unit, pictures are taken from their "@2x" files.
inline constexpr double kRetinaScale = 1.5;
inline constexpr const char* kRetinaSuffix = "@2x";

/// The content area for a screen: never narrower than 320 units nor lower than 480, and of the screen's
/// proportions.
constexpr Size contentArea(Size screenPixels) {
    const double ratio = screenPixels.height / screenPixels.width;
    return ratio > 1.5 ? Size{320, 320 * screenPixels.height / screenPixels.width}
                       : Size{480 * screenPixels.width / screenPixels.height, 480};
}

}  // namespace quimbly::config
