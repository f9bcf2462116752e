/*
 * Turns texts into letters that fly out one after another, and spells them out in the bar of the
 * side that typed them. Own texts are sent whole and then shown; the partner's arrive whole and
 * are spelled out here by the same timer chain. Letter icons skip the chain and bring their own
 * velocity. All three ways meet in type, which launches the object, extends the bar and plays the
 * sound.
 */
#include "live/play/letters.h"

#include "engine/util/strings.h"

namespace quimbly::live {
namespace {

/// What the letter icons stand for.
constexpr std::string_view lbLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ!?#&";
// A checked icon number indexes this string, so the palette must not have more letters than it.
static_assert(lbLetters.size() == Palettes::nrletters);

constexpr Millis kDelay = 80ms;
constexpr Millis kFade = 7s;
constexpr double kTypeSize = 24;
/// The directions around the circle, and the speed along them.
constexpr int ltrMoves = 36;
constexpr double cSpeed = 0.6;

}  // namespace

Letters::Letters(Vesk& vesk, Menus& menus, FlyingItems& flying)
    : vesk_(vesk),
      flying_(flying),
      own_{{.size = kTypeSize, .colour = kGreen}, {vesk, vesk.dim.xB / 4, kGreen}},
      partner_{{.size = kTypeSize, .colour = kPurple, .font = Font::Medium},
               {vesk, 3 * vesk.dim.xB / 4, kPurple}} {
    menus.opening.listen(vesk.visit, [this] { own_.bar.clearLetterBar(); });
}

void Letters::say(const std::string& text) {
    vesk_.appendElement({.id = text, .action = Action::Text});
    newLetterString(text, own_);
}

void Letters::showPartnerText(const Element& element) {
    // The length is cut here as well, because each character becomes a flying object.
    newLetterString(firstBytes(element.id, maxInputLen), partner_);
}

void Letters::showLetterIcon(const Element& element) {
    const auto number = choiceIn(element.lastmove, Palettes::nrletters);
    if (!number) return;
    const Image icon = vesk_.layers.play.addImage(vesk_.palettes.letters[*number - 1].image2,
                                                  vesk_.playArea.centre(), square(Palettes::iconsize));
    type(icon, element.point(), std::string(1, lbLetters[*number - 1]), partner_);
}

// Shows one character and leaves the rest to a timer. "Hey" gives H at once, e after 80 ms and y
// after 160 ms; a last call with nothing left ends the chain.
void Letters::newLetterString(const std::string& text, Side& side) {
    if (text.empty()) return;
    const std::string first = firstCharacters(text, 1), rest = text.substr(first.size());
    newLetter(first, side);
    if (rest.empty()) ltrIndex_ = 0;
    // The side is held by reference, which works because callers pass the members own_ or
    // partner_, not a temporary.
    vesk_.visit.after(kDelay, [this, rest, &side] { newLetterString(rest, side); });
}

void Letters::newLetter(const std::string& character, Side& side) {
    // The step comes before its use, so after a reset the first letter flies at 170 degrees, left
    // and slightly up. The next go clockwise, ten degrees apart.
    ltrIndex_ = (ltrIndex_ + 1) % ltrMoves;
    const double degrees = 180 - ltrIndex_ * 360.0 / ltrMoves, angle = degrees * std::numbers::pi / 180;
    const Text letter = vesk_.layers.play.addText(character, vesk_.playArea.centre(), side.style);
    letter.setRotation(90 - degrees);  // Its top points the way it flies.
    // The sine is negated because y grows downwards on the screen.
    type(letter, Point{std::cos(angle), -std::sin(angle)} * cSpeed, character, side);
}

void Letters::type(const DisplayObject& letter, Point velocity, const std::string& character, Side& side) {
    flying_.launch(letter, {velocity, kFade});
    side.bar.lbAdd(character);
    vesk_.playSound("sounds/typewriter.mp3");
}

}  // namespace quimbly::live
