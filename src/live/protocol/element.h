#pragma once

// The unit of everything that happens in a vesk, live or recorded. See docs/protocol.md.

#include <optional>
#include <string>

#include "core/records/codes.h"
#include "engine/util/geometry.h"

namespace quimbly::live {

enum class Action {
    FingerDown,
    FingerRest,
    FingerMove,
    FingerUp,
    FingerCancel,
    Heartbeat,
    Leave,
    Indicator,
    Line,
    Undo,
    Trash,
    Icon,
    Letter,
    Note,
    Symbol,
    Text,
    Shake,
    Photo,
    Ball,
    BallOut,
    Snippet,
};

std::string_view codeOf(Action action);

/// What the sender is busy with; the `id` of an indicator element.
enum class Indicator { Icons, Text, Piano, Draw, Music, MenuClosed, Camera, CameraClosed };

constexpr auto codesOf(Indicator) {
    using enum Indicator;
    return std::to_array<Code<Indicator>>({{Icons, "OI"},
                                           {Text, "OL"},
                                           {Piano, "ON"},
                                           {Draw, "OD"},
                                           {Music, "OT"},
                                           {MenuClosed, "OE"},
                                           {Camera, "PS"},
                                           {CameraClosed, "PE"}});
}

/// Five fields, of which the action says what the other four mean.
struct Element {
    std::string id = "0";
    std::string x = "0";
    std::string y = "0";
    Action action;
    std::string lastmove = "0";

    /// Nothing for an unknown action, or when a field that the action reads as a number is not a finite one.
    static std::optional<Element> parse(std::string_view id, std::string_view x, std::string_view y,
                                        std::string_view action, std::string_view lastmove);
    /// For the many actions whose `x` and `y` are a place or a velocity.
    static Element at(Action action, Point point, std::string id = "0", int lastmove = 0);
    static Element of(Indicator indicator) { return {.id = toCode(indicator), .action = Action::Indicator}; }

    Point point() const;
    bool is(Indicator indicator) const { return action == Action::Indicator && id == toCode(indicator); }
    /// In a veskmail for several people everybody gets a photo of their own: this is the recipient, counted
    /// from 1, whom the element is for. It is 0 for an element that is for all.
    int addressee() const;

    friend bool operator==(const Element&, const Element&) = default;
};

/// Rounded to 14 significant digits, without trailing zeros.
std::string numberText(double number);
/// The value of a field that `parse` has checked.
double numberIn(std::string_view field);
/// The same without its fraction, and limited to what an `int` holds.
int wholeIn(std::string_view field);
/// The field as a number from 1 to `count`; nothing for any other.
std::optional<int> choiceIn(std::string_view field, int count);

}  // namespace quimbly::live
