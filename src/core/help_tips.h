#pragma once

#include <string_view>
#include <vector>

#include "core/texts/phrase.h"

namespace quimbly {

/// One tip of the help overlay.
struct HelpItem {
    std::string_view module;  ///< Key of the screen that shows it.
    Phrase text;
    int id;                    ///< Stored once the tip has been shown, so never give an id to another tip.
    std::string_view picName;  ///< A file in images/help/, or empty.
    double picWHRatio;
    double x, y;  ///< Centre of the marker; 0 and 0 mean no marker.

    bool hasPic() const { return !picName.empty(); }
};

/// Every tip, in the order in which a screen offers them, with the markers placed for this content size.
std::vector<HelpItem> helpTips(double width, double height);

}  // namespace quimbly
