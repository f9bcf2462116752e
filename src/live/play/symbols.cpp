/*
 * Lets symbols fly that the user picks or the partner sends. The menu offers one set, while
 * received elements may name any set in the palettes. Both ways end in showSymbol, which takes
 * size and fade time from the set. Sets and symbols count from 1, so lookups subtract one.
 */
#include "live/play/symbols.h"

namespace quimbly::live {
namespace {

constexpr int kMenuSet = 1;
constexpr int kThemeOfMenuSet = 3;

}  // namespace

Symbols::Symbols(Vesk& vesk, Menus& menus, FlyingItems& flying, ThemeFall& fall)
    : vesk_(vesk), menus_(menus), flying_(flying), fall_(fall) {
    menus.plugIn(Tool::Symbols, {Indicator::Icons, [this](const Group& contents) { build(contents); }});
}

void Symbols::build(const Group& contents) {
    const AsmSet& set = Palettes::asmSets[kMenuSet - 1];
    for (int symbol = 1; symbol <= set.nricons; ++symbol) {
        const PaletteItem& item = vesk_.palettes.asmicons[kMenuSet - 1][symbol - 1];
        onItemPress(contents.addImage(item.image, item.centre, square(set.mscale * set.orgsize)),
                    [this, symbol] { choose(symbol); });
    }
}

void Symbols::choose(int symbol) {
    vesk_.indicate(Indicator::MenuClosed);
    fall_.setTheme(kThemeOfMenuSet);
    menus_.closeMenus();
    // The menus are closed and the theme is set by now, so a full sky costs just the symbol, which
    // is not sent either.
    if (!flying_.hasRoom()) return;
    const Point velocity = showSymbol(kMenuSet, symbol, flying_.drawVelocity());
    vesk_.appendElement(Element::at(Action::Symbol, velocity, numberText(kMenuSet), symbol));
}

void Symbols::receive(const Element& element) {
    const auto set = choiceIn(element.id, Palettes::asmnr);
    // The set is checked first, as its number picks the entry whose nricons limits the symbol.
    const auto symbol = set ? choiceIn(element.lastmove, Palettes::asmSets[*set - 1].nricons) : std::nullopt;
    if (symbol && flying_.hasRoom()) showSymbol(*set, *symbol, element.point());
}

Point Symbols::showSymbol(int set, int symbol, Point velocity) {
    const AsmSet& sizes = Palettes::asmSets[set - 1];
    const Image picture = vesk_.layers.play.addImage(vesk_.palettes.asmicons[set - 1][symbol - 1].image,
                                                     vesk_.playArea.centre() + Point{0, kBarsHeight},
                                                     square(sizes.fscale * sizes.orgsize));
    // The spin follows the sideways speed: 2 to the right gives 0.2 degrees a frame, and a move to
    // the left turns it the other way.
    return flying_.launch(picture, {velocity, Millis(sizes.trans), 0.1 * velocity.x});
}

}  // namespace quimbly::live
