/*
 * Holds a colour as four bytes, opaque by default, and builds it from a hex number or from
 * fractions.
 */
#pragma once

#include <cstdint>

namespace quimbly {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    static constexpr Colour hex(uint32_t rgb) {
        // Each cast keeps the lowest eight bits, so 0xFF8000 gives 0xFF, 0x80 and 0x00.
        return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
    }
    /// From black (0) to white (1).
    static constexpr Colour grey(double level) { return {byte(level), byte(level), byte(level)}; }

    constexpr Colour withAlpha(double opacity) const { return {red, green, blue, byte(opacity)}; }

    friend constexpr bool operator==(Colour, Colour) = default;

private:
    // Expects a fraction from 0 to 1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    static constexpr uint8_t byte(double fraction) { return static_cast<uint8_t>(fraction * 255 + 0.5); }
};

inline constexpr Colour kBlack = Colour::grey(0);
inline constexpr Colour kWhite = Colour::grey(1);
inline constexpr Colour kClear = kBlack.withAlpha(0);

}  // namespace quimbly
