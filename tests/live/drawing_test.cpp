/*
 * Compares what one phone draws with what the other shows, by reading the lines and finger
 * pictures of two simulated phones in a live vesk. A typical test makes a stroke on one side, runs
 * the world for a moment so that messages arrive, and then checks lines() or the published
 * elements. Some forge messages with values that no phone would send. A colour is chosen before a
 * stroke, because that turns draw mode on.
 */
#include "live/live_test.h"
#include "live/protocol/points.h"

namespace quimbly::live {
namespace {

TEST(Drawing, UndoRemovesTheNewestLineOnBothPhones) {
    World world;
    auto [caller, callee] = world.liveVesk();
    caller.chooseColour(1);
    caller.drag({40, 100}, {200, 100});
    caller.drag({40, 200}, {200, 200});

    // Opening a menu leaves draw mode: the same corner first closes the menu, then does nothing.
    const Point corner = caller.find("images/iconeraser.png").box.centre();
    caller.chooseTool(Tool::Icons);
    caller.tap(corner);
    caller.tap(corner);
    world.run(100ms);
    EXPECT_THAT(callee.lines(), SizeIs(2));
    EXPECT_THAT(published(caller, Action::Undo), IsEmpty());

    caller.chooseColour(1);
    caller.pressUndo();
    world.run(100ms);
    EXPECT_THAT(caller.lines(), ElementsAre(StartsAt(40, 100)));
    EXPECT_THAT(callee.lines(), ElementsAre(StartsAt(40, 100)));

    caller.pressUndo();
    caller.pressUndo();
    world.run(100ms);
    EXPECT_THAT(callee.lines(), IsEmpty());
    // Three presses met two lines, so the last had nothing to take back and sent nothing.
    EXPECT_THAT(published(caller, Action::Undo), SizeIs(2));
}

using Lines = LiveVesk;

TEST_F(Lines, KeepEveryPointWhileMovesAreThinned) {
    ada.chooseStroke(3);
    ada.chooseColour(6);
    ada.drag({10, 100}, {310, 250}, 30);
    world.run(100ms);

    ASSERT_THAT(bram.lines(), SizeIs(1));
    const LineShape line = bram.lines().front();
    EXPECT_THAT(line.points, SizeIs(31));
    EXPECT_EQ(line.points, ada.lines().front().points);
    EXPECT_EQ(line.colour, Colour::hex(0x0433FF));
    EXPECT_EQ(line.width, 25);
    // The line has 31 points, the start and 30 steps, but the 30 moves go out as only about half
    // as many elements.
    EXPECT_THAT(published(ada, Action::FingerMove), SizeIs(AllOf(Ge(12), Le(15))));
}

TEST_F(Lines, NoneIsLostWhenTheServerCutsThePollsShortToMakeRoom) {
    ada.chooseColour(1);
    for (int i = 0; i < 5; ++i) {
        ada.drag({40, 100.0 + 20 * i}, {200, 100.0 + 20 * i});
        int early = 0;
        while (world.server.answerAHeldPollEarly()) ++early;
        EXPECT_GE(early, 2) << "both phones' polls for messages and for pushes";
        world.run(100ms);
    }
    EXPECT_THAT(bram.lines(), SizeIs(5));
}

TEST_F(Lines, APressThatDrawsNothingOrIsCancelledLeavesNothingToUndo) {
    ada.chooseColour(1);
    ada.drag({40, 100}, {200, 100});
    ada.tap({50, 50});
    ada.fingerDown({40, 200});
    ada.fingerTo({90, 200});
    ada.app().engine.stage.input().press(Press::Phase::Cancelled, {90, 200});
    // One undo has to take back the drag. Had the tap or the cancelled stroke counted as a line,
    // the drag would still be there.
    ada.pressUndo();
    world.run(100ms);
    EXPECT_THAT(ada.lines(), IsEmpty());
    EXPECT_THAT(bram.lines(), IsEmpty());
}

TEST_F(Lines, TheTrashClearsBothSidesAndEndsThePartnersStroke) {
    ada.chooseColour(1);
    ada.drag({40, 100}, {200, 100});
    bram.chooseColour(2);
    bram.drag({40, 150}, {200, 150});
    bram.fingerDown({40, 200});
    bram.fingerTo({60, 200});
    // Bram's finger is still down here, so the move after it belongs to a stroke that the trash
    // has ended.
    ada.chooseTrash();
    world.run(100ms);
    bram.fingerTo({80, 200});
    bram.fingerUp();
    world.run(100ms);
    EXPECT_THAT(ada.lines(), IsEmpty());
    EXPECT_THAT(bram.lines(), IsEmpty());
    EXPECT_FALSE(ada.sees("images/iconeraser.png"));

    bram.drag({40, 300}, {200, 300});
    world.run(100ms);
    EXPECT_THAT(ada.lines(), ElementsAre(StartsAt(40, 300)));
}

TEST_F(Lines, ReceivedOnesAreLimitedOrIgnored) {
    forge("1*2*nan*4,1,1,DL,0,1*2*3,1,1,DL,0,1*2*3*4,red,1,DL,0,2000*1e300*-1e300*7*9,15,9,DL,0");
    // The first three are dropped, for a nan, for an odd count of coordinates and for a colour
    // that is no number. The fourth is kept but limited: 2000 becomes 320, 1e300 becomes 568 and
    // -1e300 becomes -320, while 7 stays.
    ASSERT_THAT(bram.lines(), SizeIs(1));
    const LineShape line = bram.lines().front();
    EXPECT_THAT(line.points, ElementsAre(Point{320, 568}, Point{-320, 7}));
    EXPECT_EQ(line.colour, Colour::hex(0xFF40FF));
    EXPECT_EQ(line.width, 40);

    std::string zigzag = "0*0";
    for (int turn = 0; turn < 2000; ++turn) zigzag += "*0*500*0*0";
    forge(zigzag + ",1,4,DL,0");
    // The zigzag has 1 + 2 * 2000 = 4001 points, of which 201 remain.
    EXPECT_THAT(bram.lines().back().points, SizeIs(201));
}

TEST_F(Lines, AStrokeTooLongForOneMessageStillArrives) {
    ada.chooseColour(1);
    ada.drag({10.25, 100.25}, {300.75, 400.75}, 1);
    ada.fingerDown({100, 100});
    for (int move = 0; move < 3000; ++move) ada.fingerTo({100.25 + move % 200, 100.75 + move % 300});
    ada.fingerUp();
    world.run(100ms);
    ASSERT_THAT(bram.lines(), SizeIs(2));
    // The last move, 2999, ends at 299.25, 399.75, and that point must survive the journey.
    EXPECT_EQ(bram.lines().back().points.back(), ada.lines().back().points.back());
}

using Fingers = LiveVesk;

TEST_F(Fingers, ThePartnerFollowsAFingerWhoseTrailThenGoes) {
    // Counts the whole tree and not just what is visible, so that a node left behind is noticed.
    const auto nodesInPlay = [](Phone& phone) {
        size_t count = 0;
        const std::function<void(const Node&)> walk = [&](const Node& node) {
            ++count;
            for (const auto& child : node.children) walk(*child);
        };
        walk(phone.app().engine.stage.tree());
        return count;
    };
    const size_t atRest = nodesInPlay(bram);

    ada.fingerDown({50, 60});
    world.run(60ms);
    EXPECT_EQ(bram.find(kPartnerFinger).box.centre(), (Point{50, 60}));
    ada.fingerTo({150, 160});
    world.run(150ms);
    EXPECT_EQ(ada.find(kOwnFinger).box.centre(), (Point{150, 160}));
    EXPECT_EQ(bram.find(kPartnerFinger).box.centre(), (Point{150, 160}));
    EXPECT_EQ(nodesInPlay(bram), atRest + 2);

    // Held still, it fades; the next move brings it back.
    world.run(4s);
    EXPECT_FALSE(bram.sees(kPartnerFinger));
    ada.fingerTo({160, 160});
    world.run(150ms);
    EXPECT_TRUE(bram.sees(kPartnerFinger));
    ada.fingerUp();
    world.run(60ms);
    EXPECT_FALSE(bram.sees(kPartnerFinger));

    // One that is never lifted gives way to the next.
    forge("7,10,10,B,nil,8,90,90,B,nil,7,200,200,M,nil,8,0,0,E,nil");
    // Once finger 8 has begun, the move of 7 to 200, 200 is ignored: its picture stays at 10, 10
    // until it goes, and then the tree is back to its size at rest.
    EXPECT_EQ(bram.find(kPartnerFinger).box.centre(), (Point{10, 10}));
    world.run(3200ms);
    EXPECT_EQ(nodesInPlay(bram), atRest);
}

}  // namespace
}  // namespace quimbly::live
