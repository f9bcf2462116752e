/*
 * Computes a picture as a list of strokes, each a path of points with a colour and a width. The
 * shape functions describe a curve over 0 to 1 and have trace() sample it; the add functions place
 * the shapes and append them to one shared vector. The order of that vector is the order of
 * drawing. Y grows downwards, so a larger y lies lower in the picture.
 */
#include "core/welcome_drawing.h"

#include <cmath>
#include <numbers>

namespace quimbly {
namespace {

using Point = std::array<double, 2>;
using Path = std::vector<Point>;

constexpr double kTurn = 2 * std::numbers::pi;

constexpr int kRed = 1;
constexpr int kTeal = 5;
constexpr int kBrown = 7;
constexpr int kOrange = 11;
constexpr int kPink = 12;

constexpr int kThin = 1;
constexpr int kBold = 2;

/// Follows `curve` from 0 to 1, in the quarter units that a real finger reports.
template <typename Curve>
Path trace(int steps, Curve curve) {
    // Both ends are included, so 2 steps give 3 points. `steps` must be at least 1, as 0 would
    // divide zero by zero. The rounding takes 99.3 to 99.25.
    Path path;
    for (int step = 0; step <= steps; ++step) {
        const Point at = curve(static_cast<double>(step) / steps);
        path.push_back({std::round(at[0] * 4) / 4, std::round(at[1] * 4) / 4});
    }
    return path;
}

/// Angles are in turns, clockwise from three o'clock.
Point around(Point centre, double radius, double angle) {
    return {centre[0] + radius * std::cos(angle * kTurn), centre[1] + radius * std::sin(angle * kTurn)};
}

Path arc(Point centre, double radius, double from, double to, int steps) {
    return trace(steps, [=](double t) { return around(centre, radius, std::lerp(from, to, t)); });
}

Path line(Point from, Point to) {
    return trace(2, [=](double t) {
        return Point{std::lerp(from[0], to[0], t), std::lerp(from[1], to[1], t)};
    });
}

/// A chain of cubic Bézier curves: a start, then two handles and an end for each curve.
Path handwriting(const Path& controls) {
    constexpr int kStepsPerCurve = 11;
    Path path{controls.front()};
    // Each curve starts where the one before ended, so `controls` needs 1 + 3n points; an
    // incomplete last group is skipped. The greeting's 19 controls give 6 curves and 67 points.
    for (size_t at = 0; at + 3 < controls.size(); at += 3) {
        const Path curve = trace(kStepsPerCurve, [&](double t) {
            const double u = 1 - t;
            const auto blend = [&](size_t axis) {
                return u * u * u * controls[at][axis] + 3 * u * u * t * controls[at + 1][axis] +
                       3 * u * t * t * controls[at + 2][axis] + t * t * t * controls[at + 3][axis];
            };
            return Point{blend(0), blend(1)};
        });
        // The first point repeats the end of the curve before, and keeping it would make the
        // finger pause there.
        path.insert(path.end(), curve.begin() + 1, curve.end());
    }
    return path;
}

/// About 32 times `size` wide.
Path heart(Point centre, double size, int steps) {
    return trace(steps, [=](double t) {
        const double a = t * kTurn;
        // This is 5 at t = 0, the notch, and -17 at t = 0.5, the tip. For size 5 around y = 270
        // they land at y = 245 and y = 355.
        const double up = 13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
        return Point{centre[0] + size * 16 * std::pow(std::sin(a), 3), centre[1] - size * up};
    });
}

void addGreeting(std::vector<WelcomeStroke>& strokes) {
    const Path letters = handwriting({
        {28, 158},                           //
        {55, 135},  {86, 85},   {80, 60},    // up the loop of the h
        {76, 44},   {60, 50},   {57, 80},    // over its top
        {54, 110},  {53, 140},  {51, 170},   // down the stem
        {58, 125},  {94, 105},  {91, 142},   // the shoulder
        {86, 185},  {116, 178}, {126, 124},  // on to the i
        {116, 175}, {136, 180}, {154, 154},  // and away
    });
    strokes.push_back({letters, kTeal, kBold});
    strokes.push_back({arc({129, 99}, 3, 0, 1, 6), kTeal, kBold});
}

void addSun(std::vector<WelcomeStroke>& strokes) {
    constexpr Point kCentre{230, 104};
    constexpr int kRays = 8;
    // Starts at the top and runs 1.03 turns, so that the ends overlap and leave no gap.
    strokes.push_back({arc(kCentre, 37, -0.25, 0.78, 28), kOrange, kBold});
    for (int ray = 0; ray < kRays; ++ray) {
        const double angle = static_cast<double>(ray) / kRays - 0.25;
        strokes.push_back({line(around(kCentre, 51, angle), around(kCentre, 65, angle)), kOrange, kThin});
    }
    for (const double x : {kCentre[0] - 11, kCentre[0] + 11}) {
        strokes.push_back({line({x, kCentre[1] - 13}, {x, kCentre[1] - 5}), kBrown, kThin});
    }
    // Going back from 0.42 to 0.08 passes 0.25, the lowest point, which draws the smile from left
    // to right.
    strokes.push_back({arc(kCentre, 19, 0.42, 0.08, 8), kBrown, kThin});
}

void addHearts(std::vector<WelcomeStroke>& strokes) {
    strokes.push_back({heart({160, 270}, 5, 56), kRed, kBold});
    strokes.push_back({heart({54, 318}, 1.3, 28), kPink, kThin});
    strokes.push_back({heart({274, 222}, 1.1, 28), kPink, kThin});
}

}  // namespace

std::vector<WelcomeStroke> welcomeDrawing() {
    // The result is 17 strokes with 257 points. welcomeVeskmail() adds 2 events a stroke, so the
    // last of its 291 events is at 14.5 seconds.
    std::vector<WelcomeStroke> strokes;
    addGreeting(strokes);
    addSun(strokes);
    addHearts(strokes);
    return strokes;
}

}  // namespace quimbly
