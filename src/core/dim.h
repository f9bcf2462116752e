#pragma once

#include "engine/util/colour.h"
#include "engine/util/geometry.h"

namespace quimbly {

/// The layout sizes, fixed at start-up.
struct Dim {
    /// The larger unit of title bars, rows and margins.
    static constexpr double baseHeight = 80;
    /// The bottom bar of every screen, and the live screen's strip of tools above it.
    static constexpr double menuHeight = 50;
    static constexpr double submH = 40;
    /// A row of the recent list.
    static constexpr double rH = baseHeight;
    /// The size of the bar's icons, and of the live screen's icons and avatars, relative to their bar.
    static constexpr double miF = 0.8;
    static constexpr double miaF = 0.8;

    /// The content area.
    double xB;
    double yB;
    /// The height and the middle of what lies above the bar.
    double caH = yB - menuHeight;
    double caY = caH / 2;
    /// The top edge and the centre line of the bar.
    double mY = yB - menuHeight;
    double cmY = yB - menuHeight / 2;

    constexpr Box screen() const { return {0, 0, xB, yB}; }
    constexpr Box contentArea() const { return {0, 0, xB, caH}; }
    constexpr Box bar() const { return {0, mY, xB, yB}; }
    /// Of the live screen: what lies above both its bars.
    constexpr Box playArea() const { return {0, 0, xB, mY - submH}; }
};

/// The own side, and the menu bars.
inline constexpr Colour kGreen = Colour::hex(0x4ED955);
/// The partner's side.
inline constexpr Colour kPurple = Colour::hex(0x8C43AA);
/// The selection mode and the current tab.
inline constexpr Colour kOrange = Colour::hex(0xFF8000);

}  // namespace quimbly
