#pragma once

#include "live/menus/menus.h"
#include "live/play/flying_items.h"
#include "live/play/theme_fall.h"

namespace quimbly::live {

/// Small pictures, five of them animated, that are tapped in a menu and then fly on both screens.
class Icons {
public:
    Icons(Vesk& vesk, Menus& menus, FlyingItems& flying, ThemeFall& fall);

    void showPartnerIcon(const Element& element);

private:
    void build(const Group& contents);
    void showOwnIcon(int number);
    /// Returns the velocity that it flies at.
    Point fly(int number, Point velocity);
    Image addIcon(const Group& parent, int number, Point centre) const;

    Vesk& vesk_;
    Menus& menus_;
    FlyingItems& flying_;
    ThemeFall& fall_;
};

}  // namespace quimbly::live
