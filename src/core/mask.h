#pragma once

#include "engine/display/objects.h"

namespace quimbly {

/// Lays the standard mask over an image, scaled to `size` (the image's own unless given) and with its top
/// left corner at the image's origin.
inline void applyMask(const Image& object, std::optional<Size> size = {}) {
    const Size masked = size.value_or(object.size());
    object.setMask("images/Mask640x400.png", {0, 0, masked.width, masked.height});
}

}  // namespace quimbly
