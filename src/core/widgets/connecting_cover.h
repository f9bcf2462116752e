#pragma once

#include "core/dim.h"
#include "core/widgets/pulse.h"
#include "engine/display/group.h"

namespace quimbly {

/// A dark cover over the whole screen that takes all input, with a pulsing picture in its middle.
inline Group addConnectingCover(const Group& parent, const Dim& dim, const File& picture,
                                std::function<bool()> keepPulsing = {}) {
    const Group cover = parent.addGroup();
    cover.addRect(dim.screen(), {.fill = kBlack, .alpha = 0.6}).swallowInput();
    const Image symbol = cover.addImage(picture, dim.screen().centre(), square(50));
    symbol.setAlpha(0.8);
    pulse(symbol, {.alpha = 0.4, .scale = 2}, std::move(keepPulsing));
    return cover;
}

}  // namespace quimbly
