#pragma once

#include "live/draw/drawing.h"
#include "live/menus/menus.h"

namespace quimbly::live {

/// The widths, the colours and the trash. Choosing a pen turns draw mode on; opening any menu turns it off.
class DrawMenu {
public:
    DrawMenu(Vesk& vesk, Menus& menus, Drawing& drawing);

private:
    void build(const Group& contents);
    void choose(Pen pen);
    void close();

    Vesk& vesk_;
    Menus& menus_;
    Drawing& drawing_;
};

}  // namespace quimbly::live
