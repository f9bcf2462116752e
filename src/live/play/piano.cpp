/*
 * Offers twelve keys in the menu and plays the partner's notes. A press sounds the note here and
 * sends its number with a random velocity, which is used on the partner's screen. There the note
 * sounds too, and a key flies off and fades within a second. Notes count from 1 in the sound names
 * and in the elements, so kKeys is read at note - 1.
 */
#include "live/play/piano.h"

#include <fmt/core.h>

namespace quimbly::live {
namespace {

constexpr const char* kWhiteKey = "images/icons/w.png";
constexpr const char* kBlackKey = "images/icons/h.png";
constexpr Size kKeySize = square(Palettes::iconsize);

struct Key {
    /// In eighths of the play area's width and tenths of its height.
    int column, row;

    // Odd rows hold the black keys and even ones the white, so the table needs no colour of its
    // own.
    bool black() const { return row % 2 == 1; }
    bool inLowerHalf() const { return row > 2; }
};

/// By note.
constexpr std::array<Key, 12> kKeys{
    {{2, 2}, {3, 1}, {4, 2}, {5, 1}, {6, 2}, {1, 4}, {2, 3}, {3, 4}, {4, 3}, {5, 4}, {6, 3}, {7, 4}}};

File soundOf(int note) {
    return fmt::format("sounds/{}.mp3", note);
}

}  // namespace

Piano::Piano(Vesk& vesk, Menus& menus, FlyingItems& flying) : vesk_(vesk), flying_(flying) {
    for (int note = 1; note <= std::ssize(kKeys); ++note) vesk.app.device.audio.preload(soundOf(note));
    menus.plugIn(Tool::Piano, {Indicator::Piano, [this](const Group& contents) { build(contents); }});
}

void Piano::build(const Group& contents) {
    const Size area = vesk_.playArea.size();
    for (int note = 1; note <= std::ssize(kKeys); ++note) {
        const Key key = kKeys[note - 1];
        // Rows 3 and 4 move down by half a key to part the two halves. In an area of 320 by 400,
        // note 6 in column 1, row 4 sits at x 40 and y 160, plus the bars and half a key.
        const Point centre{key.column * area.width / 8, kBarsHeight + key.row * area.height / 10 +
                                                            (key.inLowerHalf() ? kKeySize.height / 2 : 0)};
        onItemPress(contents.addImage(key.black() ? kBlackKey : kWhiteKey, centre, kKeySize), [this, note] {
            vesk_.playSound(soundOf(note));
            vesk_.appendElement(Element::at(Action::Note, flying_.drawVelocity(), "0", note));
        });
    }
}

void Piano::showPartnerNote(const Element& element) {
    const auto note = choiceIn(element.lastmove, kKeys.size());
    // With no room in the air the note is not heard either.
    if (!note || !flying_.hasRoom()) return;
    flying_.launch(vesk_.layers.play.addImage(kWhiteKey, vesk_.dim.screen().centre(), kKeySize),
                   {element.point(), 1000ms});
    vesk_.playSound(soundOf(*note));
}

}  // namespace quimbly::live
