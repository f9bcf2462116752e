/*
 * Turns elements to and from their wire form, with one table that ties each action to its code and
 * to the fields that must hold numbers. `parse` checks those fields once on arrival; the readers
 * further down then take a value straight from the text, and fall back to 0 where it is no number.
 */
#include "live/protocol/element.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>

#include "engine/util/strings.h"

namespace quimbly::live {
namespace {

// Each value is a bit of its own, so that a row can join several: kX | kY is 6.
enum Field : unsigned { kId = 1, kX = 2, kY = 4, kLastmove = 8 };

struct ActionRow {
    Action action;
    std::string_view code;
    /// The fields that a receiver reads as numbers. What it does not read may hold anything.
    unsigned numbers = 0;
};

constexpr ActionRow kActions[] = {
    {Action::FingerDown, "B", kX | kY},
    {Action::FingerRest, "S"},
    {Action::FingerMove, "M", kX | kY},
    {Action::FingerUp, "E"},
    {Action::FingerCancel, "C"},
    {Action::Heartbeat, "H"},
    {Action::Leave, "X"},
    {Action::Indicator, "W"},
    {Action::Line, "DL", kX | kY},
    {Action::Undo, "DE"},
    {Action::Trash, "DT"},
    {Action::Icon, "I", kX | kY | kLastmove},
    {Action::Letter, "L", kX | kY | kLastmove},
    {Action::Note, "N", kX | kY | kLastmove},
    {Action::Symbol, "AI", kId | kX | kY | kLastmove},
    {Action::Text, "ML"},
    {Action::Shake, "SF", kX},
    {Action::Photo, "F", kX},
    {Action::Ball, "P", kId | kX | kY | kLastmove},
    {Action::BallOut, "PO", kId},
    {Action::Snippet, "TB"},
};

}  // namespace

std::string_view codeOf(Action action) {
    // The result is used without a check for a missing row, so a new action needs its row in
    // kActions as well.
    return std::ranges::find(kActions, action, &ActionRow::action)->code;
}

std::optional<Element> Element::parse(std::string_view id, std::string_view x, std::string_view y,
                                      std::string_view action, std::string_view lastmove) {
    const ActionRow* const row = std::ranges::find(kActions, action, &ActionRow::code);
    if (row == std::end(kActions)) return std::nullopt;
    // A field passes unread if the row does not ask for it: "abc" as `x` is refused for "M" but
    // accepted for "S".
    const auto sound = [row](Field field, std::string_view text) {
        return !(row->numbers & field) || parseNumber(text);
    };
    if (!sound(kId, id) || !sound(kX, x) || !sound(kY, y) || !sound(kLastmove, lastmove)) return std::nullopt;
    return Element{std::string(id), std::string(x), std::string(y), row->action, std::string(lastmove)};
}

Element Element::at(Action action, Point point, std::string id, int lastmove) {
    return {std::move(id), numberText(point.x), numberText(point.y), action, numberText(lastmove)};
}

Point Element::point() const {
    return {numberIn(x), numberIn(y)};
}

int Element::addressee() const {
    // `parse` does not check `y` for these two, and text that is no number gives 0, which means
    // all.
    return action == Action::Photo || is(Indicator::CameraClosed) ? wholeIn(y) : 0;
}

std::string numberText(double number) {
    return number == 0 ? "0" : fmt::format("{:.14g}", number);  // Never "-0".
}

double numberIn(std::string_view field) {
    return parseNumber(field).value_or(0);
}

int wholeIn(std::string_view field) {
    // Limited before the cast, since casting a double that an int cannot hold is undefined. "3e9"
    // gives INT_MAX, and "2.9" gives 2.
    return static_cast<int>(std::clamp<double>(numberIn(field), INT_MIN, INT_MAX));
}

std::optional<int> choiceIn(std::string_view field, int count) {
    // The fraction goes before the range check, so "0.9" becomes 0 and is refused.
    const int number = wholeIn(field);
    return number >= 1 && number <= count ? std::optional(number) : std::nullopt;
}

}  // namespace quimbly::live
