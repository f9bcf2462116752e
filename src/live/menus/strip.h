#pragma once

#include "engine/widgets/scroll_row.h"
#include "live/menus/tool.h"
#include "live/vesk.h"

namespace quimbly::live {

/// The row of tools on top of the bar. At rest the first five show; the rest are a drag away.
class Strip {
public:
    Strip(Vesk& vesk, std::function<void(Tool)> chosen);

    /// Lights one tool and brings it to the middle.
    void highlight(Tool tool);
    /// Dims them all and scrolls back.
    void rest();

private:
    /// Where the tool's icon stands in the row's content.
    double centreOf(Tool tool) const;

    double width_;
    ScrollRow row_;
    std::map<Tool, Image> icons_;
};

}  // namespace quimbly::live
