#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/dim.h"
#include "core/texts/phrase.h"

namespace quimbly {

/// One cell of a picker.
struct PaletteItem {
    Point centre;
    /// Empty for the stroke widths of the drawing picker.
    std::string image;
    /// Letters only: the own and the partner's version.
    std::string image1, image2;
    /// Games only: the caption.
    std::string text;
};

/// One set of animated symbols.
struct AsmSet {
    const char* code;
    double orgsize;
    /// The size of a symbol in the picker and in flight, relative to `orgsize`.
    double mscale, fscale;
    /// The fade of a flying symbol, in milliseconds.
    int trans;
    int nricons, nrcols;
};

/// The pictures of the live screen's pickers and their places in its play area. Item n is at index n - 1.
struct Palettes {
    static constexpr double iconsize = 50;
    static constexpr int nricons = 20;
    /// How many of the icons the menu offers.
    static constexpr int nrmicons = 16;
    static constexpr int nrletters = 30;
    static constexpr int nrgames = 1;
    static constexpr int drawMaxColors = 12;
    static constexpr int drawMaxStrokes = 4;
    static constexpr int masknr = 9;
    static constexpr std::array<AsmSet, 1> asmSets{{{"valo", 500, 0.2, 0.35, 12000, 9, 3}}};
    static constexpr int asmnr = asmSets.size();

    std::vector<PaletteItem> icons, letters, drawIcons, gameicons, maskicons;
    std::vector<std::vector<PaletteItem>> asmicons;

    static Palettes build(const Dim& dim, Language language);
};

}  // namespace quimbly
