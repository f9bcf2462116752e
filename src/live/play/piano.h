#pragma once

#include "live/menus/menus.h"
#include "live/play/flying_items.h"

namespace quimbly::live {

/// One octave in two rows. A note is heard on both sides, and flies on the partner's.
class Piano {
public:
    Piano(Vesk& vesk, Menus& menus, FlyingItems& flying);

    void showPartnerNote(const Element& element);

private:
    void build(const Group& contents);

    Vesk& vesk_;
    FlyingItems& flying_;
};

}  // namespace quimbly::live
