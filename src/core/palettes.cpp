/*
 * Lays out the live screen's pickers as lists of cells, each with its contents and its centre. The
 * builders all go through `layOut`, which derives the grid, asks `describe` for an item by its
 * number and then sets the centre itself. The counts come from the constants in `Palettes`, so a
 * count that is raised needs a picture file under the next number.
 */
#include "core/palettes.h"

#include <fmt/core.h>

#include "core/text.h"

namespace quimbly {
namespace {

using Items = std::vector<PaletteItem>;

constexpr double kBars = Dim::menuHeight + Dim::submH;

struct Grid {
    int columns;
    double cell;
    double top;
};

constexpr Grid iconGrid(int columns) {
    return {columns, 1.5 * Palettes::iconsize, kBars / 10};
}

/// The cells of a row adjoin, and the rows spread evenly over the play area. `describe` gets numbers from 1.
Items layOut(const Dim& dim, int count, Grid grid, auto describe) {
    // Rounded up, so that a last row that is not full gets its share of the height too: 17 items
    // in 4 columns take (17 + 3) / 4 = 5 rows.
    const int rows = (count + grid.columns - 1) / grid.columns;
    // Centres the grid across the width: 4 columns of 75 in a width of 400 put the first centre at
    // (400 - 300 + 75) / 2 = 87.5.
    const Point first{(dim.xB - grid.columns * grid.cell + grid.cell) / 2, grid.top + grid.cell / 2};
    Items items;
    for (int i = 0; i < count; ++i) {
        const int row = i / grid.columns, column = i % grid.columns;
        items.push_back(describe(i + 1));
        items.back().centre = first + Point{column * grid.cell, row * dim.playArea().height() / rows};
    }
    return items;
}

auto numbered(std::string prefix) {
    return [prefix = std::move(prefix)](int n) {
        return PaletteItem{.image = fmt::format("{}{}.png", prefix, n)};
    };
}

Items getIcons(const Dim& dim) {
    return layOut(dim, Palettes::nricons, iconGrid(4), numbered("images/icons/"));
}

Items getLetters(const Dim& dim) {
    return layOut(dim, Palettes::nrletters, {5, 1.15 * Palettes::iconsize, 1.15 * Dim::baseHeight / 3},
                  [](int n) {
                      // Side 1 of letter 7 is `images/iconletters/107.png`.
                      const auto version = [n](int side) {
                          return fmt::format("images/iconletters/{}{:02}.png", side, n);
                      };
                      return PaletteItem{.image = version(0), .image1 = version(1), .image2 = version(2)};
                  });
}

Items getDrawIcons(const Dim& dim) {
    return layOut(dim, Palettes::drawMaxStrokes + Palettes::drawMaxColors + 1, iconGrid(4), [](int n) {
        // The strokes come first, and the files are counted from 1 after them: item 5 shows
        // `images/draw/1.png`, item 17 `images/draw/13.png`.
        return n <= Palettes::drawMaxStrokes ? PaletteItem{}
                                             : numbered("images/draw/")(n - Palettes::drawMaxStrokes);
    });
}

Items getGameIcons(const Dim& dim, Language language) {
    return layOut(dim, Palettes::nrgames, iconGrid(1), [language](int n) {
        PaletteItem game = numbered("images/icons/games/")(n);
        // `at` throws if there are more games than captions.
        game.text = text::tMGames.at(n - 1).in(language);
        return game;
    });
}

std::vector<Items> getASMIcons(const Dim& dim) {
    std::vector<Items> sets;
    for (const AsmSet& set : Palettes::asmSets) {
        sets.push_back(layOut(dim, set.nricons, {set.nrcols, 1.1 * set.mscale * set.orgsize, kBars / 4},
                              numbered(std::string("images/asm/") + set.code)));
    }
    return sets;
}

Items getMaskIcons(const Dim& dim) {
    return layOut(dim, Palettes::masknr, {3, 2 * Palettes::iconsize, 1.2 * kBars / 4},
                  numbered("images/masks/im"));
}

}  // namespace

Palettes Palettes::build(const Dim& dim, Language language) {
    // In the order of the members, not of the functions above: five of the lists share a type, so
    // a swap would still compile.
    return {getIcons(dim),     getLetters(dim), getDrawIcons(dim), getGameIcons(dim, language),
            getMaskIcons(dim), getASMIcons(dim)};
}

}  // namespace quimbly
