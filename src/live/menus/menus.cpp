/*
 * Keeps at most one submenu open, above a veil that takes the input meant for the play area and
 * the bar. The state turns on open_, which is null while no submenu is up: openSubMenu() swaps
 * submenus under a veil that stays, and closeMenus() removes both.
 */
#include "live/menus/menus.h"

#include "live/screen/bar.h"

namespace quimbly::live {
namespace {

constexpr Paint kVeil{.fill = kBlack, .alpha = 0.15};

}  // namespace

Menus::Menus(Vesk& vesk) : vesk_(vesk), strip_(vesk, [this](Tool tool) { openSubMenu(tool); }) {}

void Menus::openSubMenu(Tool tool) {
    vesk_.app.playButtonSound();
    strip_.highlight(tool);
    // Has to come before clearSubMenu(), which sets open_ to null and would make each switch of
    // tools add another veil.
    if (!open_) raiseVeil();
    clearSubMenu();
    opening.raise();
    open_ = &menus_[tool];
    if (open_->indicator) vesk_.indicate(*open_->indicator);
    if (open_->build) open_->build(vesk_.layers.menu);
}

void Menus::closeMenus() {
    clearSubMenu();
    // Once more, for a status that was on its way; but a menu that has been opened since then stays.
    vesk_.visit.after(90ms, [this] {
        if (!open_) clearSubMenu();
    });
    vesk_.layers.menuVeil.clear();
    vesk_.layers.musicPopup.setVisible(true);
    strip_.rest();
}

void Menus::clearSubMenu() {
    vesk_.status = StatusCode::DEL;
    // open_ is already null when `clear` runs, so a callback that closes the menus again does not
    // run itself twice.
    if (const Menu* const menu = std::exchange(open_, nullptr); menu && menu->clear) menu->clear();
    vesk_.layers.menu.clear();
}

void Menus::raiseVeil() {
    const Dim& dim = vesk_.dim;
    const Group& veil = vesk_.layers.menuVeil;
    vesk_.layers.musicPopup.setVisible(false);

    const Rect overPlayArea = veil.addRect(vesk_.playArea, kVeil);
    // The empty action still has an effect: onItemTap() returns true, so the tap is used up here.
    onItemTap(overPlayArea, [] {});
    onItemPress(overPlayArea, [this] { veilPressed.raise(); });
    veil.addRect({dim.xB / 4, dim.mY, dim.xB, dim.yB}, kVeil).swallowInput();

    const Image close =
        veil.addImage("images/mclose.png", Bar::quarter(dim, 1).centre(), square(Dim::miF * Dim::menuHeight));
    close.setAlpha(0);
    close.animate({.time = 75ms, .delay = 75ms, .alpha = 1});

    const Rect overBar = veil.addHitArea(dim.bar());
    // For the first 100 ms a tap on the bar does not cancel the submenu.
    vesk_.visit.after(100ms, [this, overBar] { onItemTap(overBar, [this] { cancel(); }); });
}

void Menus::cancel() {
    // closeMenus() sends no indicator itself.
    vesk_.indicate(Indicator::MenuClosed);
    vesk_.app.playButtonSound();
    closeMenus();
}

void onItemTap(const DisplayObject& item, Callback chosen) {
    item.onTap([chosen = std::move(chosen)](Point) {
        chosen();
        return true;
    });
}

void onItemPress(const DisplayObject& item, Callback chosen) {
    item.onPress([chosen = std::move(chosen)](const Press& press) {
        if (press.began()) chosen();
        return false;
    });
}

}  // namespace quimbly::live
