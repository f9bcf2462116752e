#pragma once

#include "live/menus/strip.h"

namespace quimbly::live {

/// What a tool shows over the play area.
struct Menu {
    /// Sent as the menu opens.
    std::optional<Indicator> indicator;
    std::function<void(const Group& contents)> build;
    /// For a menu that has more to put away than its contents. May be empty.
    Callback clear;
};

/// Opens and closes the menus of the strip, one at a time, behind a veil. It knows none of them: each part of
/// the screen plugs in its own.
class Menus {
public:
    explicit Menus(Vesk& vesk);

    /// A menu is about to be built.
    Signal<> opening;
    /// A press has begun on the veil over the play area.
    Signal<> veilPressed;

    void plugIn(Tool tool, Menu menu) { menus_[tool] = std::move(menu); }
    void closeMenus();

private:
    void openSubMenu(Tool tool);
    void clearSubMenu();
    void raiseVeil();
    void cancel();

    Vesk& vesk_;
    Strip strip_;
    std::map<Tool, Menu> menus_;
    const Menu* open_ = nullptr;
};

// The two ways of choosing an item. Neither consumes the press, so the partner sees the finger that chooses.
void onItemTap(const DisplayObject& item, Callback chosen);
void onItemPress(const DisplayObject& item, Callback chosen);

}  // namespace quimbly::live
