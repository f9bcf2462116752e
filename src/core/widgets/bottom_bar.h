#pragma once

#include <vector>

#include "core/context.h"

namespace quimbly {

/// The green bar along the bottom edge. A button acts, after the button sound, when a finger comes down on
/// it.
class BottomBar {
public:
    struct Button {
        const char* icon;
        Callback action;
        /// Its width relative to the others.
        double share = 1;
    };

    BottomBar(Context& app, const Group& parent, std::vector<Button> buttons);

    /// Buttons are counted from 0.
    void setColour(size_t button, Colour colour) const { cells_.at(button).background.setFill(colour); }
    const Image& icon(size_t button) const { return cells_.at(button).icon; }

private:
    struct Cell {
        Rect background;
        Image icon;
    };

    std::vector<Cell> cells_;
};

}  // namespace quimbly
