#pragma once

#include "live/menus/menus.h"
#include "live/play/flying_items.h"
#include "live/play/theme_fall.h"

namespace quimbly::live {

/// Large pictures that turn slowly as they fly. They come in sets, of which the menu offers the first.
class Symbols {
public:
    Symbols(Vesk& vesk, Menus& menus, FlyingItems& flying, ThemeFall& fall);

    void receive(const Element& element);

private:
    void build(const Group& contents);
    void choose(int symbol);
    /// Returns the velocity that it flies at. Both numbers count from 1.
    Point showSymbol(int set, int symbol, Point velocity);

    Vesk& vesk_;
    Menus& menus_;
    FlyingItems& flying_;
    ThemeFall& fall_;
};

}  // namespace quimbly::live
