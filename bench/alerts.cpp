// What a service that answers too much costs the phone when it is shown: a social graph of 70,000 people on
// the sign-in sheet, and a track named by a megabyte in the question whether to keep it. Each is timed frame
// by frame, the real alert's layout and painting included, and its memory is taken once the alert has gone.

#include <malloc.h>

#include <QApplication>

#include <fmt/format.h>

#include "engine/util/json.h"
#include "platform/window/alert_card.h"
#include "support/figures.h"
#include "support/wandering_finger.h"

namespace quimbly::bench {
namespace {

using namespace sim;

constexpr int kPeople = 70'000;
constexpr size_t kNameBytes = 1 << 20;
constexpr QSize kPixels{640, 1136};

/// The real alert of a phone, without a display.
struct Screen {
    QWidget window;
    std::unique_ptr<AlertCard> card;

    Screen() { window.resize(kPixels); }
};

struct Figures {
    double longestFrameMs = 0, memoryAfterMb = 0;
};

/// Runs `phone` frame by frame until `done`, putting up a real alert for the first that the phone raises;
/// the frame in which it comes includes its layout and its first painting.
double longestFrameUntil(World& world, Phone& phone, Screen& screen, const std::function<bool()>& done) {
    double longest = 0;
    for (int frame = 0; !done(); ++frame) {
        if (frame == 120 * kFramesPerSecond) throw std::runtime_error("it never came about");
        longest = std::max(longest, millisecondsOf([&] {
                               world.run(kFrame);
                               if (phone.hasAlert() && !screen.card) {
                                   screen.card =
                                       std::make_unique<AlertCard>(screen.window, phone.alert(), [](int) {});
                                   screen.card->layOut(screen.window.rect(), 2);
                                   screen.card->grab();
                               }
                           }));
    }
    return longest;
}

/// The resident memory once what is free has been handed back.
double settledMegabytes() {
    malloc_trim(0);
    return residentMegabytes();
}

Figures showTheSheet(Screen& screen) {
    World world;
    Phone& phone = world.addPhone();
    phone.link.keepsLog = false;
    Json people = Json::array();
    for (int n = 0; n < kPeople; ++n) people.push_back({{"id", std::to_string(1000 + n)}, {"name", "P"}});
    phone.link.answer("/login/people", {200, writeJson({{"data", std::move(people)}})});
    world.run(1s);
    const double before = settledMegabytes();

    phone.app().signIn.doFacebookLogin();
    Figures figures{longestFrameUntil(world, phone, screen, [&] { return screen.card != nullptr; })};
    phone.answer(phone.alert().buttons.back());
    screen.card.reset();
    world.run(1s);
    figures.memoryAfterMb = settledMegabytes() - before;
    return figures;
}

Figures askToKeepALongName(Screen& screen) {
    World world;
    Phone& phone = world.socialUser(kAda);
    phone.link.keepsLog = false;
    const Json track{{"id", "long"},
                     {"name", std::string(kNameBytes, 'n')},
                     {"artists", {{{"name", "Ann"}}}},
                     {"preview_url", "http://music.test/long.mp3"}};
    phone.link.answer("/v1/search", {200, writeJson({{"tracks", {{"items", {track}}}}})});
    phone.tap("images/icontbfavs.png");
    phone.waitFor(scene::vesktbfavs);
    phone.tap("images/icontbsearch.png");
    phone.tap(text::tTBSInstruction);
    if (!phone.hardware.keyboard.focus()) phone.tap(text::tTBSInstruction);
    phone.type("ann");
    world.run(1s);
    const double before = settledMegabytes();

    phone.pressReturn();
    longestFrameUntil(world, phone, screen, [&] { return phone.sees("images/icontmgrowoff.png"); });
    // The square at the end of the first result, which asks whether to keep it.
    phone.tap(Point{300, phone.find("images/icontmgrowoff.png").box.centre().y});
    Figures figures{longestFrameUntil(world, phone, screen, [&] { return screen.card != nullptr; })};
    phone.answer(text::tBCancel);
    screen.card.reset();
    world.run(1s);
    figures.memoryAfterMb = settledMegabytes() - before;
    return figures;
}

}  // namespace
}  // namespace quimbly::bench

int main(int argc, char** argv) {
    using namespace quimbly::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    Screen screen;
    const Figures sheet = showTheSheet(screen);
    report("alerts_70000_people_longest_frame_ms", sheet.longestFrameMs);
    report("alerts_70000_people_memory_after_mb", sheet.memoryAfterMb);
    const Figures name = askToKeepALongName(screen);
    report("alerts_1mb_name_longest_frame_ms", name.longestFrameMs);
    report("alerts_1mb_name_memory_after_mb", name.memoryAfterMb);
}
