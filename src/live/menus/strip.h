#pragma once

#include "engine/widgets/scroll_row.h"
#include "live/menus/tool.h"
#include "live/vesk.h"

namespace quimbly::live {

/// The row of tools on top of the bar. Five of them show; the rest are a drag away.
class Strip {
public:
    Strip(Vesk& vesk, std::function<void(Tool)> chosen);

    /// Lights one tool and brings it to the middle.
    void highlight(Tool tool);
    /// Dims them all and scrolls back.
    void rest();

private:
    /// Where the row must be scrolled to for the tool to be in the middle.
    double offsetOf(Tool tool) const;

    double spacing_;
    ScrollRow row_;
    std::map<Tool, Image> icons_;
};

}  // namespace quimbly::live
