/*
 * Drives a simulated phone and checks what is laid over its screens: help tips, the status strip,
 * the network alert and image masks. Each test builds its own world, acts by taps, scene changes
 * or direct calls to the app, lets time run where something has to appear or fade, and then looks
 * at what is on show.
 */
#include <gmock/gmock.h>

#include "core/mask.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using ::testing::SizeIs;

constexpr const char* kTitle = "You should know...";

TEST(Help, EachTipIsShownOnceAndNextLeadsToTheFollowingOne) {
    World world;
    Phone& phone = world.socialUser(kAda, {.helpTips = true});
    phone.tap("images/profile.png");
    ASSERT_TRUE(phone.sees(kTitle));
    phone.tap("Next");
    world.run(600ms);
    phone.tap("Ok");
    EXPECT_FALSE(phone.sees(kTitle));
    EXPECT_TRUE(phone.shows(scene::veskopen));

    // One tip is left for the first restart, so it comes without "Next"; the second restart has
    // none to show.
    phone.restart();
    EXPECT_TRUE(phone.sees(kTitle));
    EXPECT_FALSE(phone.sees("Next"));
    phone.restart();
    EXPECT_FALSE(phone.sees(kTitle));
}

TEST(Help, ATipGoesWithItsScreenAndDoesNotTakeALaterOneAlong) {
    World world;
    Phone& phone = world.addPhone({.helpTips = true});
    world.run(100ms);
    ASSERT_TRUE(phone.sees(kTitle));
    phone.app().gotoScene(scene::vesklogin, Effect::Fade, 100ms);
    world.run(500ms);
    EXPECT_FALSE(phone.sees(kTitle));

    // The second tip must still be there after three seconds, which shows that the removal of the
    // first did not reach it.
    phone.app().gotoScene(scene::veskreg, Effect::Fade, 100ms);
    world.run(3s);
    EXPECT_TRUE(phone.sees(kTitle));
}

TEST(Help, EveryTipsPictureExists) {
    World world;
    Phone& phone = world.addPhone();
    for (const HelpItem& tip : helpTips(320, 480)) {
        if (!tip.hasPic()) continue;
        EXPECT_TRUE(phone.hardware.files.exists("images/help/" + std::string(tip.picName))) << tip.id;
    }
}

TEST(Status, OneStripChangesItsTextUntilItIsRemoved) {
    World world;
    Phone& phone = world.addPhone({.language = "es"});
    phone.app().status.show(StatusCode::TBDT);
    phone.app().status.show(StatusCode::SRCC);
    // The second `show` replaces the text of the first and does not add a strip.
    EXPECT_FALSE(phone.sees("DESCARGANDO VIDAVEDOZ"));
    EXPECT_DOUBLE_EQ(phone.find("BÚSQUEDA").box.centre().y, phone.app().dim.mY + 10);
    phone.app().status.show(StatusCode::DEL);
    EXPECT_FALSE(phone.sees("BÚSQUEDA"));

    // On the live screen the bars are busy, so the strip goes to the top.
    phone.state().currentscene = scene::veskactive;
    phone.app().status.show(StatusCode::GTCL);
    EXPECT_DOUBLE_EQ(phone.find("DESCARGANDO CONTACTOS").box.centre().y, (phone.app().dim.yB - 90) / 32);
}

TEST(NetworkTest, RaisesOneAlertAtATime) {
    World world;
    Phone& phone = world.addPhone({.language = "nl_BE"});
    EXPECT_FALSE(phone.hasAlert());
    // With no server both the test at the start and the one asked for here fail, yet one alert is
    // queued.
    phone.link.server = nullptr;
    phone.restart();
    phone.app().testnetwork.testNetwork();
    world.run(2s);
    ASSERT_THAT(phone.hardware.dialogs.queue, SizeIs(1));
    EXPECT_EQ(phone.alert().title, "Network Problem");
}

TEST(Mask, TakesTheImagesSizeUnlessGivenOne) {
    World world;
    Phone& phone = world.addPhone();
    // An empty argument must be accepted without harm.
    applyMask({});
    applyMask(phone.app().engine.overlay.addImage("images/demo.png", {100, 100}, {64, 40}));
    // The mask's box starts at 0, 0 although the image lies at 100, 100, so it is relative to the
    // image.
    EXPECT_EQ(phone.find("images/demo.png").as<ImageShape>()->mask->box, (Box{0, 0, 64, 40}));
}

}  // namespace
}  // namespace quimbly::sim
