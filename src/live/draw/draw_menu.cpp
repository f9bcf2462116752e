/*
 * Fills the draw menu with pens and a trash button. Each pen on offer changes either the width or
 * the colour of the current pen and keeps the other. A tap stores the pen in the drawing, turns
 * draw mode on and closes the menu, so the next opening builds from the new pen.
 */
#include "live/draw/draw_menu.h"

namespace quimbly::live {
namespace {

constexpr double kSize = Palettes::iconsize;

Circle addRing(const Group& contents, const PaletteItem& item, bool current) {
    return contents.addCircle(item.centre, kSize / 2, {.outline = {kGreen, current ? 8.0 : 1.0}});
}

}  // namespace

DrawMenu::DrawMenu(Vesk& vesk, Menus& menus, Drawing& drawing)
    : vesk_(vesk), menus_(menus), drawing_(drawing) {
    menus.plugIn(Tool::Draw, {Indicator::Draw, [this](const Group& contents) { build(contents); }});
    menus.opening.listen(vesk.visit, [this] { drawing_.setDrawMode(false); });
}

void DrawMenu::build(const Group& contents) {
    const Pen pen = drawing_.pen;
    // One iterator runs through all three groups, so the palette must list the widths first, then
    // the colours, then the trash.
    auto item = vesk_.palettes.drawIcons.begin();

    for (int stroke = 1; stroke <= Palettes::drawMaxStrokes; ++stroke, ++item) {
        const Pen offered{pen.drawColorId, stroke};
        // The dot is as wide as the line that the pen draws.
        contents.addCircle(item->centre, offered.width() / 2, {.fill = kWhite});
        onItemTap(addRing(contents, *item, stroke == pen.drawStrokeId), [this, offered] { choose(offered); });
    }
    for (int colour = 1; colour <= Palettes::drawMaxColors; ++colour, ++item) {
        const Pen offered{colour, pen.drawStrokeId};
        contents.addImage(item->image, item->centre, square(kSize));
        onItemTap(addRing(contents, *item, colour == pen.drawColorId), [this, offered] { choose(offered); });
    }
    onItemTap(contents.addImage(item->image, item->centre, square(kSize)), [this] {
        drawing_.trash();
        close();
    });
}

void DrawMenu::choose(Pen pen) {
    vesk_.app.playButtonSound();
    drawing_.pen = pen;
    // Needed even for the pen already in use, since opening the menu turned draw mode off.
    drawing_.setDrawMode(true);
    close();
}

void DrawMenu::close() {
    menus_.closeMenus();
    vesk_.indicate(Indicator::MenuClosed);
}

}  // namespace quimbly::live
