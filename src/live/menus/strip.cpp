#include "live/menus/strip.h"

#include <fmt/core.h>

namespace quimbly::live {
namespace {

constexpr int kTools = static_cast<int>(Tool::Piano);
constexpr int kToolsInView = 5;
/// The content is this many screens wide, so that the last tools can come to the middle.
constexpr double kScreens = 2;
constexpr double kDimmed = 0.5;

Box boxOf(const Dim& dim) {
    return {0, dim.mY - Dim::submH, dim.xB, dim.mY};
}

Group addBackdrop(const Vesk& vesk) {
    const Group view = vesk.layers.bar.addGroup();
    const Box box = boxOf(vesk.dim);
    view.addRect(box, {.fill = kWhite});
    view.addRect({box.left, box.top, box.right, box.top + 2}, {.fill = kGreen});
    return view;
}

}  // namespace

Strip::Strip(Vesk& vesk, std::function<void(Tool)> chosen)
    : width_(vesk.dim.xB), row_(vesk.app.engine, addBackdrop(vesk), boxOf(vesk.dim), kScreens * vesk.dim.xB) {
    for (int number = 1; number <= kTools; ++number) {
        const auto tool = static_cast<Tool>(number);
        icons_[tool] =
            row_.content().addImage(fmt::format("images/mg{}.png", number), {centreOf(tool), Dim::submH / 2},
                                    square(Dim::miF * Dim::submH));
        icons_[tool].setAlpha(kDimmed);
    }
    row_.onChoose = [this, chosen = std::move(chosen)](Point point) {
        for (const auto& [tool, icon] : icons_) {
            if (Box::around(icon.position(), square(Dim::submH)).contains(point)) return chosen(tool);
        }
    };
}

void Strip::highlight(Tool tool) {
    for (const auto& [other, icon] : icons_) icon.setAlpha(other == tool ? 1 : kDimmed);
    // The row stops at its start, so the first two tools stay left of the middle.
    row_.scrollTo(centreOf(tool) - width_ / 2, 100ms);
}

void Strip::rest() {
    for (const auto& [tool, icon] : icons_) icon.setAlpha(kDimmed);
    row_.scrollTo(0, 200ms);
}

double Strip::centreOf(Tool tool) const {
    return (static_cast<int>(tool) - 0.5) * width_ / kToolsInView;
}

}  // namespace quimbly::live
