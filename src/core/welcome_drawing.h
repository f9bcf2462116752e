#pragma once

#include <array>
#include <vector>

namespace quimbly {

/// One line, from where the finger comes down to where it lifts.
struct WelcomeStroke {
    std::vector<std::array<double, 2>> points;  ///< x and y in content units.
    int colour;                                 ///< Colour number of the drawing palette, 1 to 12.
    int width;                                  ///< Stroke number, 1 to 4.
};

/// The picture of the welcome veskmail: a handwritten "hi", a smiling sun and a heart. It fits the play
/// area of the shortest screen, and takes about a quarter of a minute at 50 ms a point.
std::vector<WelcomeStroke> welcomeDrawing();

}  // namespace quimbly
