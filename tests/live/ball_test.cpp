/*
 * Plays the ball game between two simulated phones of different shape, and once alone. BallGame
 * starts a game from the menu, finds the ball by its icon and judges the outcome by the sounds
 * that each phone has played. ForgedBall instead sends absurd numbers to one phone of a live vesk.
 */
#include "live/live_test.h"

namespace quimbly::live {
namespace {

constexpr const char* kBall = "images/icons/17.png";

/// A tall phone and a short one.
class BallGame : public Test {
protected:
    void start(Phone& phone) {
        phone.chooseTool(Tool::Games);
        phone.tap("images/icons/games/1.png");
        world.run(200ms);
    }

    static Point ball(Phone& phone) { return phone.find(kBall).node->position; }
    // The ball is looked up anew for each tap, since it moves on as time runs.
    static void hit(Phone& phone, Point from) { phone.tap(ball(phone) + from); }

    void expectWinner(Phone& winner, Phone& loser) {
        world.runUntil([&] { return !winner.sees(kBall) && !loser.sees(kBall); });
        EXPECT_EQ(winner.timesHeard("sounds/won.mp3"), 1);
        EXPECT_EQ(loser.timesHeard("sounds/lost.mp3"), 1);
    }

    World world;
    Phone& tall = world.socialUser(kAda);
    Phone& wide = world.socialUser(kBram, {.screenPixels = {768, 1024}});
};

TEST_F(BallGame, EachPlaysOnlyInTheirHalfAndBothAgreeOnTheWinner) {
    world.liveVesk(tall, wide);
    start(tall);
    EXPECT_NEAR(ball(wide).x, 180, 0.01);
    hit(wide, {0, 30});
    EXPECT_EQ(wide.timesHeard("sounds/hit.mp3"), 0);

    hit(tall, {-20, -30});
    hit(tall, {0, 30});
    // Two taps in a row make only one hit.
    EXPECT_EQ(tall.timesHeard("sounds/hit.mp3"), 1);
    expectWinner(tall, wide);
}

TEST_F(BallGame, ASaveOnTheVeryEdgeOfTheTallerPhoneCounts) {
    world.liveVesk(tall, wide);
    start(wide);
    hit(wide, {0, -10});
    world.runUntil([&] { return ball(tall).y > 467; });
    // Slowly back, so that it is still beyond the other phone's edge when the news gets there.
    tall.tap(ball(tall) + Point{0, 6});
    ASSERT_EQ(tall.timesHeard("sounds/hit.mp3"), 1);
    expectWinner(tall, wide);
}

TEST_F(BallGame, AloneEveryExitIsLostAndTwentySecondsEndInAWhistle) {
    tall.app().handoffs.playAlone();
    tall.waitFor(scene::veskactive);
    start(tall);
    hit(tall, {0, -40});
    ASSERT_TRUE(world.runUntil([&] { return tall.timesHeard("sounds/lost.mp3") == 1; }));

    world.run(200ms);
    tall.drag({280, 498}, {200, 498}, 20);
    tall.tap("images/mg6.png");
    tall.tap("images/icons/games/1.png");
    // So soon after the loss the icon brings no ball; two seconds later it does.
    EXPECT_FALSE(tall.sees(kBall));
    world.run(2s);
    tall.tap("images/icons/games/1.png");
    // 19.9 seconds and then 0.1 more put the two checks on either side of the twenty-second limit.
    world.run(19900ms);
    EXPECT_TRUE(tall.sees(kBall));
    world.run(100ms);
    EXPECT_FALSE(tall.sees(kBall));
    EXPECT_EQ(tall.timesHeard("sounds/whistle.mp3"), 1);
}

using ForgedBall = LiveVesk;

TEST_F(ForgedBall, AnAbsurdOneStaysOnTheCourt) {
    forge("1e308,1e308,-1e308,P,-1e308");
    // 120 frames of 17 ms are about two seconds, and the ball must show after every one.
    for (int frame = 0; frame < 120; ++frame) {
        world.run(17ms);
        ASSERT_TRUE(bram.sees(kBall));
    }
    EXPECT_THAT(published(bram, Action::BallOut), SizeIs(Le(5)));
}

}  // namespace
}  // namespace quimbly::live
