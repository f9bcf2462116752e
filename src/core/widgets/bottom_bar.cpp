/*
 * Lays the buttons side by side along the bar, each a green background with an icon on it, and
 * keeps both handles in cells_, in button order, for the accessors.
 */
#include "core/widgets/bottom_bar.h"

namespace quimbly {

BottomBar::BottomBar(Context& app, const Group& parent, std::vector<Button> buttons) {
    const Dim& dim = app.dim;
    double shares = 0;
    for (const Button& button : buttons) shares += button.share;

    const Group bar = parent.addGroup();
    bar.swallowInput();
    double left = 0;
    for (Button& button : buttons) {
        // Widths follow each share of the total: shares of 1, 1 and 2 over an xB of 320 give 80,
        // 80 and 160.
        const Box box{left, dim.mY, left + dim.xB * button.share / shares, dim.yB};
        const Rect background = bar.addRect(box, {.fill = kGreen});
        background.onPressBegan([&app, action = std::move(button.action)](Point) {
            app.playButtonSound();
            action();
        });
        cells_.push_back(
            {background, bar.addImage(button.icon, box.centre(), square(Dim::miF * Dim::menuHeight))});
        // The dividing line belongs to neither button.
        if (left > 0)
            bar.addRect({left - 0.5, box.top, left + 0.5, box.bottom}, {.fill = kWhite}).swallowInput();
        left = box.right;
    }
}

}  // namespace quimbly
