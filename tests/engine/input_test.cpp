/*
 * Checks which objects hear a press, in what order, and when a press counts as a tap. Listeners
 * write to the shared log or to a local list, and their return value decides whether the press
 * travels on to what lies beneath. Moves wait for a frame or for the end of the press, so several
 * tests depend on where run() is called.
 */
#include "engine/engine_test.h"

namespace quimbly {
namespace {

class Pressing : public EngineTest {
protected:
    /// Notes every phase that `object` hears as its name and the phase's initial.
    void listen(const DisplayObject& object, std::string name, bool consumes) {
        object.onPress([=, this](const Press& press) {
            // The phase's numeric value picks the letter, so the string has to keep the order of
            // the enumerators.
            log_.push_back(name + ' ' + "BMSEC"[static_cast<int>(press.phase)]);
            return consumes;
        });
    }
    Rect addSquare(const Group& parent) { return parent.addRect({0, 0, 100, 100}, {.fill = kBlack}); }
    static TapListener consuming(Callback action) {
        // The comma runs the action, which returns nothing, and then yields true, so the press is
        // consumed.
        return [action](Point) { return action(), true; };
    }
};

TEST_F(Pressing, APressGoesFromTheTopDownUntilItIsConsumed) {
    listen(addSquare(root_), "bottom", true);
    listen(addSquare(root_), "middle", true);
    const Group group = root_.addGroup();
    listen(group, "group", false);
    listen(addSquare(group), "top", false);
    press(Phase::Began, {50, 50});
    EXPECT_THAT(happened(), ElementsAre("top B", "group B", "middle B"));
}

TEST_F(Pressing, WhatCannotBeSeenIsNotPressedUnlessItIsAHitArea) {
    // Added first and so lowest: each square in the groups above would take the press if it could
    // be hit.
    listen(root_.addHitArea({0, 0, 100, 100}), "area", true);
    const Group hidden = root_.addGroup(), faded = root_.addGroup(), clipped = root_.addGroup(),
                shrunk = root_.addGroup();
    for (const Group& group : {hidden, faded, clipped, shrunk}) listen(addSquare(group), "wrong", true);
    hidden.setVisible(false);
    faded.setAlpha(0);
    clipped.setClip({0, 0, 40, 40});
    // The square now reaches only to 40, so a press at 50 misses it, as it misses the clipped one.
    shrunk.setScale(0.4);
    press(Phase::Began, {50, 50});
    EXPECT_THAT(happened(), ElementsAre("area B"));
}

TEST_F(Pressing, TheFocusKeepsAPressThatLeavesTheObjectButNotTheNextOne) {
    listen(root_.addHitArea(engine_.stage.bounds()), "ground", true);
    const Rect handle = addSquare(root_);
    listen(handle, "handle", true);
    press(Phase::Began, {50, 50});
    handle.takeFocus();
    // No frame follows this move, so the handle does not hear it. The next Began cancels the old
    // press for the handle before the ground hears the new one.
    press(Phase::Moved, {200, 200});
    press(Phase::Began, {200, 200});
    EXPECT_THAT(happened(), ElementsAre("handle B", "handle C", "ground B"));
}

TEST_F(Pressing, AFrameBringsOnlyTheLastMoveInQuarterUnits) {
    std::vector<Point> moves;
    addSquare(root_).onPress([&](const Press& press) {
        if (press.moved()) moves.push_back(press.position);
        return true;
    });
    press(Phase::Began, {1, 1});
    press(Phase::Moved, {5, 5});
    // Replaces the move to 5 before a frame could bring it, and is rounded to 10.25 and 11. The
    // later move to 20 needs no frame, because the end of the press brings it along.
    press(Phase::Moved, {10.3, 10.9});
    run(100ms);
    press(Phase::Moved, {20, 20});
    press(Phase::Ended, {20, 20});
    EXPECT_THAT(moves, ElementsAre(Point{10.25, 11}, Point{20, 20}));
}

TEST_F(Pressing, OnlyAPressThatStaysAndIsLiftedIsATap) {
    addSquare(root_).onTap(consuming(note("tap")));
    drag({50, 50}, {80, 50});
    press(Phase::Began, {50, 50});
    press(Phase::Cancelled, {50, 50});
    EXPECT_THAT(happened(), IsEmpty());
    // Five units of wandering still make a tap; the thirty above do not.
    drag({50, 50}, {55, 50});
    EXPECT_THAT(happened(), ElementsAre("tap"));
}

TEST_F(Pressing, ACoverThatRemovesItselfKeepsTheTapFromWhatLayBeneath) {
    addSquare(root_).onTap(consuming(note("beneath")));
    const Rect cover = addSquare(root_);
    cover.swallowInput();
    // The cover goes while the finger is down. The square beneath never heard this press begin, so
    // its end is no tap there.
    cover.onPressBegan([&](Point) { cover.remove(); });
    tap({50, 50});
    EXPECT_THAT(happened(), IsEmpty());
    tap({50, 50});
    EXPECT_THAT(happened(), ElementsAre("beneath"));
}

}  // namespace
}  // namespace quimbly
