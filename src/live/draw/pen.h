#pragma once

#include "core/palettes.h"
#include "engine/util/colour.h"

namespace quimbly::live {

inline constexpr std::array<Colour, Palettes::drawMaxColors> drawColors{
    Colour::hex(0xFF2600), Colour::hex(0xFEC8B4), Colour::hex(0xFFFB00), Colour::hex(0x00F900),
    Colour::hex(0x009193), Colour::hex(0x0433FF), Colour::hex(0x945200), Colour::hex(0x000000),
    Colour::hex(0xFFFFFF), Colour::hex(0x919191), Colour::hex(0xFF9300), Colour::hex(0xFF40FF)};

inline constexpr std::array<double, Palettes::drawMaxStrokes> drawStroke{5, 10, 25, 40};

/// A colour and a width, by their numbers from 1. A number beyond either end counts as that end.
struct Pen {
    int drawColorId = 1;
    int drawStrokeId = 2;

    Colour colour() const { return drawColors[std::clamp(drawColorId, 1, Palettes::drawMaxColors) - 1]; }
    double width() const { return drawStroke[std::clamp(drawStrokeId, 1, Palettes::drawMaxStrokes) - 1]; }
};

}  // namespace quimbly::live
