/*
 * Turns the bytes of a fuzz input into commands and plays them on a simulated phone. commandsIn()
 * cuts the input into lines and each line into verb and rest, and handle() acts on one command at
 * a time. requirePaintable() then looks at what the phone shows, and require() ends the process if
 * a check fails.
 */
#include "fuzz/script.h"

#include <array>
#include <sstream>

#include <fmt/core.h>

#include "engine/util/strings.h"

namespace quimbly::fuzz {
namespace {

/// Far beyond any screen, and far within what a painter's integers hold.
constexpr double kFarthest = 1e7;

bool isPaintable(Point point) {
    // NaN is refused as well, since < is false for it.
    return std::abs(point.x) < kFarthest && std::abs(point.y) < kFarthest;
}

/// Those that are missing are 0.
std::array<double, 4> numbersIn(const std::string& text) {
    std::array<double, 4> numbers{};
    std::istringstream stream(text);
    for (double& number : numbers) {
        // The first word that is no int fails the stream, so the rest stay 0: "12 x 5" gives 12,
        // 0, 0, 0. The remainder keeps its sign, so -1234 becomes -234.
        if (int read = 0; stream >> read) number = read % 1000;
    }
    return numbers;
}

}  // namespace

Command Command::of(std::string_view line) {
    const size_t blank = std::min(line.find(' '), line.size());
    // Without a blank, as in "shake", both cuts fall at the end and the rest is empty; substr(6)
    // on those five letters would throw.
    return {std::string(line.substr(0, blank)), std::string(line.substr(std::min(blank + 1, line.size())))};
}

std::vector<Command> commandsIn(const uint8_t* data, size_t size, size_t limit) {
    std::vector<Command> commands;
    for (const std::string_view line : split({reinterpret_cast<const char*>(data), size}, '\n')) {
        if (!line.empty() && commands.size() < limit) commands.push_back(Command::of(line));
    }
    return commands;
}

bool handle(sim::Phone& phone, const Command& command) {
    const auto [a, b, c, d] = numbersIn(command.rest);
    const bool free = !phone.hasAlert();
    if (command.verb == "wait") {
        phone.wait(100ms * std::clamp(static_cast<int>(a), 1, 20));
    } else if (command.verb == "tap") {
        // With an alert open the touch is skipped, but the command still counts as handled.
        if (free) phone.tap(Point{a, b});
    } else if (command.verb == "swipe") {
        if (free) phone.drag({a, b}, {a + c, b + d}, 4);
    } else if (command.verb == "press") {
        if (free && phone.sees(command.rest)) phone.tap(command.rest);
    } else if (command.verb == "answer") {
        // Buttons count from 1: with three of them, 99 picks the third and a missing number the
        // first.
        if (!free) phone.answer(std::clamp<int>(static_cast<int>(a), 1, std::ssize(phone.alert().buttons)));
    } else if (command.verb == "type") {
        phone.hardware.keyboard.edit(command.rest);
        phone.pressReturn();
    } else if (command.verb == "shake") {
        phone.shake();
    } else {
        return false;
    }
    return true;
}

void requirePaintable(sim::Phone& phone) {
    const auto check = [](const Node& node, const Placement& placement) {
        const Box box = placement.transform(node.extent());
        require(isPaintable({box.left, box.top}) && isPaintable({box.right, box.bottom}),
                "a shape is out of reach");
    };
    forEachVisible(phone.app().engine.stage.tree(), {}, check);
    for (const LineShape& line : phone.lines()) {
        require(std::ranges::all_of(line.points, isPaintable) && line.width < 100, "a line is out of reach");
    }
}

void require(bool condition, std::string_view what) {
    if (condition) return;
    fmt::print(stderr, "Finding: {}\n", what);
    std::abort();
}

}  // namespace quimbly::fuzz
