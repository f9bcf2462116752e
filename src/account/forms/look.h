#pragma once

// How the account screens draw their labels and boxes.

#include "core/context.h"

namespace quimbly::account {

inline void addLabel(const Group& parent, const Dim& dim, std::string_view words, double y) {
    parent.addText(words, {dim.xB / 2, y},
                   {.size = dim.xB / 24, .colour = kPurple, .font = Font::Medium, .fit = 0.9 * dim.xB});
}

inline TextStyle valueStyle(const Dim& dim) {
    return {.size = dim.xB / 20, .colour = Colour::grey(0.1)};
}

/// The place of a box or a button: centred, and four fifths of the screen wide.
constexpr Box centredBox(const Dim& dim, double y, double height) {
    return Box::around({dim.xB / 2, y}, {0.8 * dim.xB, height});
}

inline Rect addBox(const Group& parent, Box box) {
    return parent.addRect(box, {.fill = kWhite, .outline = {kGreen, 1}, .cornerRadius = 8});
}

/// A group on a white cover over the whole screen. It takes all input; `pressed` hears where presses begin.
inline Group addCover(const Group& parent, const Dim& dim, std::function<void(Point)> pressed = {}) {
    const Group layer = parent.addGroup();
    const Rect cover = layer.addRect(dim.screen(), {.fill = kWhite, .alpha = 0.9});
    cover.swallowInput();
    if (pressed) cover.onPressBegan(std::move(pressed));
    return layer;
}

/// The ground for an editor, since the screen shimmers through its cover.
inline void addCard(const Group& parent, const Dim& dim, double top, double bottom) {
    parent.addRect({0.05 * dim.xB, top, 0.95 * dim.xB, bottom},
                   {.fill = kWhite, .outline = {Colour::grey(0.85), 1}, .cornerRadius = 12});
}

}  // namespace quimbly::account
