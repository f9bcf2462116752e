/*
 * Lets the user send icons flying and shows those of the partner. A tap in the menu sets the
 * falling theme, closes the menus, launches the icon and sends it. A partner's icon takes the same
 * path through fly, with the velocity from its element. Icon numbers count from 1, so each lookup
 * in a palette or table subtracts one.
 */
#include "live/play/icons.h"

#include <fmt/core.h>

#include "live/play/ball.h"

namespace quimbly::live {
namespace {

/// The first icons are animated; this is how long one cycle of each takes.
constexpr std::array<Millis, 5> kCycles{800ms, 800ms, 1200ms, 500ms, 800ms};
constexpr Millis kFade = 10s;

int themeOf(int icon) {
    switch (icon) {
        case 1: return 1;
        case 7: return 3;
        case 8: return 4;
        case 10: return 5;
        default: return 2;
    }
}

}  // namespace

Icons::Icons(Vesk& vesk, Menus& menus, FlyingItems& flying, ThemeFall& fall)
    : vesk_(vesk), menus_(menus), flying_(flying), fall_(fall) {
    menus.plugIn(Tool::Icons, {Indicator::Icons, [this](const Group& contents) { build(contents); }});
}

void Icons::build(const Group& contents) {
    for (int number = 1; number <= Palettes::nrmicons; ++number) {
        onItemTap(addIcon(contents, number, vesk_.palettes.icons[number - 1].centre), [this, number] {
            vesk_.indicate(Indicator::MenuClosed);
            fall_.setTheme(themeOf(number));
            menus_.closeMenus();
            showOwnIcon(number);
        });
    }
}

void Icons::showOwnIcon(int number) {
    // A full sky stops the sending too, so the partner sees no icon that is missing here.
    if (!flying_.hasRoom()) return;
    // The velocity sent is the one that launch really used: a draw of (0, 0) flies and travels as
    // (1, 0), and both screens show the same course.
    vesk_.appendElement(Element::at(Action::Icon, fly(number, flying_.drawVelocity()), "nil", number));
}

void Icons::showPartnerIcon(const Element& element) {
    const auto number = choiceIn(element.lastmove, Palettes::nricons);
    // The ball's picture belongs to the game and does not fly as an icon.
    if (number && number != Ball::kIcon && flying_.hasRoom()) fly(*number, element.point());
}

Point Icons::fly(int number, Point velocity) {
    return flying_.launch(addIcon(vesk_.layers.play, number, vesk_.playArea.centre()), {velocity, kFade});
}

Image Icons::addIcon(const Group& parent, int number, Point centre) const {
    const Size size = square(Palettes::iconsize);
    // Numbers 1 to 5 have a cycle time and become sprites; 6 is the first still image.
    if (number > std::ssize(kCycles))
        return parent.addImage(vesk_.palettes.icons[number - 1].image, centre, size);
    return parent.addSprite(fmt::format("images/icons/is{}.png", number), centre, size, kCycles[number - 1]);
}

}  // namespace quimbly::live
