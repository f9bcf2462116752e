/*
 * Drives the phone program from outside: clicks and keys go in through the virtual desktop, and
 * single pixels read back from it tell which screen is showing. The larger steps are built from
 * `repeat`, which acts until an effect is seen, and `await`, which only watches. They end by
 * waiting for their result, so that the next step starts from a known screen.
 */
#include "support/phone_process.h"

#include <fstream>
#include <map>
#include <thread>

#include <fmt/format.h>

#include "core/help_tips.h"
#include "live/draw/pen.h"

namespace quimbly::test {
namespace {

constexpr Dim kDim{320, 568};

void markTipsAsSeen(const std::filesystem::path& documents) {
    std::map<std::string_view, std::vector<int>> tips;
    for (const HelpItem& tip : helpTips(kDim.xB, kDim.yB)) tips[tip.module].push_back(tip.id);
    std::filesystem::create_directories(documents);
    // A screen whose tips have the ids 3 and 5 gets the text "[[0],3,5]".
    for (const auto& [screen, ids] : tips) {
        std::ofstream(documents / fmt::format("help{}.json", screen))
            << fmt::format("[[0],{}]", fmt::join(ids, ","));
    }
}

}  // namespace

PhoneProcess::PhoneProcess(VirtualDesktop& desktop, const std::filesystem::path& settings, int place)
    : desktop_(desktop), origin_{place * kPixels.width, 0} {
    markTipsAsSeen(profile_.path / "documents");
    // An environment of its own keeps the user's language, scale, keyring and speakers out of it.
    process_.emplace(std::vector<std::string>{"env", "-i", "DISPLAY=" + desktop.name(), "LANG=C.UTF-8",
                                              "SDL_AUDIODRIVER=dummy",
                                              "DBUS_SESSION_BUS_ADDRESS=disabled:", QUIMBLY_PROGRAM,
                                              "--config", settings, "--profile", profile_.path, "--screen",
                                              fmt::format("{}x{}", kPixels.width, kPixels.height),
                                              "-geometry", fmt::format("+{}+0", origin_.x)},
                     profile_.path / "log");
}

bool PhoneProcess::shows(Point at, Colour colour) const {
    const Colour shown = desktop_.colourAt(onDesktop(at));
    // Within 28 on each channel: for 255, anything from 227 up will do.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 28; };
    return near(shown.red, colour.red) && near(shown.green, colour.green) && near(shown.blue, colour.blue);
}

bool PhoneProcess::hasAlert() const {
    // The alert is white inside and darker at the window's edge; the second test rules out a
    // screen that is merely white.
    return shows({28, 284}, kWhite) && desktop_.colourAt(onDesktop({10, 284})).green < 160;
}

bool PhoneProcess::isAtHome() const {
    return shows({5, 49.5}, kGreen) && shows({315, 49.5}, kGreen);
}

bool PhoneProcess::isLive() const {
    return shows({316, 564}, kPurple);
}

void PhoneProcess::await(const std::string& what, const std::function<bool()>& condition) const {
    if (!eventually(condition))
        throw std::runtime_error("waited in vain for " + what + "\n" + contentsOf(profile_.path / "log"));
}

// The effect is looked for only after the action, so the action runs at least once and perhaps
// several times: it must bear repeating. Each try gets three seconds.
void PhoneProcess::repeat(const std::string& what, const std::function<void()>& action,
                          const std::function<bool()>& effect) {
    await(what, [&] {
        std::this_thread::sleep_for(300ms);
        action();
        return eventually(effect, 3s);
    });
}

void PhoneProcess::click(Point at) {
    desktop_.moveMouse(onDesktop(at));
    desktop_.setButton(true);
    desktop_.setButton(false);
}

void PhoneProcess::drag(Point from, Point to) {
    constexpr int kMoves = 12;
    desktop_.moveMouse(onDesktop(from));
    desktop_.setButton(true);
    for (int move = 1; move <= kMoves; ++move) {
        std::this_thread::sleep_for(20ms);
        // The last of the twelve moves lands on `to` itself, so the button is released there; from
        // x 0 to 120, each covers 10.
        desktop_.moveMouse(onDesktop(from + (to - from) * move / kMoves));
    }
    desktop_.setButton(false);
}

void PhoneProcess::answer(int button) {
    await("an alert", [this] { return hasAlert(); });
    // Parks the pointer outside the white panel, so that it rests on no button.
    desktop_.moveMouse(onDesktop({10, 284}));
    // The first button needs no Tab, the third needs two.
    for (int tab = 1; tab < button; ++tab) desktop_.pressKey("Tab");
    desktop_.pressKey("Return");
    await("the alert to close", [this] { return !hasAlert(); });
}

void PhoneProcess::signIn(int person) {
    constexpr Point kSocialBar{60, 13 * kDim.yB / 16};
    await("the sign-in choice", [&] { return shows(kSocialBar, Colour::hex(0x3B5998)); });
    repeat(
        "the sample people", [&] { click(kSocialBar); }, [this] { return hasAlert(); });
    // The sample people are the buttons of the alert, so a person's number is also the button's.
    answer(person);
    await("the home screen", [this] { return isAtHome(); });
}

void PhoneProcess::openContacts() {
    repeat(
        "the contacts",
        [this] {
            click({40, kDim.cmY});
        },
        [this] { return !isAtHome(); });
}

void PhoneProcess::call(PhoneProcess& callee) {
    repeat(
        "the vesk question",
        [this] {
            click({160, 125});
        },
        [this] { return hasAlert(); });
    // The caller confirms the question before the callee's alert is awaited; both take the first
    // button.
    answer(1);
    callee.answer(1);
    await("the vesk", [&] { return isLive() && callee.isLive(); });
}

Colour PhoneProcess::chooseColour(int number) {
    const Colour colour = live::drawColors.at(number - 1);
    // The widths come first in `drawIcons` and the colours after them, so colour 1 is at index
    // `drawMaxStrokes`.
    const Point cell =
        Palettes::build(kDim, Language::English).drawIcons.at(Palettes::drawMaxStrokes + number - 1).centre;
    repeat(
        "the draw menu",
        [this] {
            click({224, kDim.mY - 20});
        },
        [&] { return shows(cell, colour); });
    repeat(
        "the menu to close", [&] { click(cell); },
        [&] {
            return shows(cell + Point{0, 18}, kWhite);
        });
    return colour;
}

void PhoneProcess::chooseStroke(int number) {
    const std::vector<PaletteItem> items = Palettes::build(kDim, Language::English).drawIcons;
    // The first colour shows while the menu is open.
    const Point firstColour = items.at(Palettes::drawMaxStrokes).centre;
    const Colour red = live::drawColors.at(0);
    repeat(
        "the draw menu",
        [this] {
            click({224, kDim.mY - 20});
        },
        [&] { return shows(firstColour, red); });
    // The first colour's going is the sign, whichever width was picked, so one test serves for all
    // of them.
    repeat(
        "the menu to close", [&] { click(items.at(number - 1).centre); },
        [&] { return !shows(firstColour, red); });
}

}  // namespace quimbly::test
