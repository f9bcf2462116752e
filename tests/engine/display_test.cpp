/*
 * Checks how objects on the stage animate, complete and outlive their removal as handles. The
 * fixture puts a square in a group; the tests advance simulated time with run(), then compare
 * properties, the log that note() fills, and the stage's revision. An unchanged revision means
 * that nothing has to be painted again.
 */
#include "engine/engine_test.h"

namespace quimbly {
namespace {

class Display : public EngineTest {
protected:
    const Group group_ = root_.addGroup();
    const Rect rect_ = group_.addRect(Box::around({}, square(10)), {.fill = kBlack});
};

TEST_F(Display, ATransitionStartsFromWhereItsDelayLeftTheObject) {
    rect_.animate(
        {.time = 1s, .delay = 500ms, .x = 200, .alpha = 0, .width = 30, .onComplete = note("done")});
    // The square is moved 100 ms before the delay ends, so x runs from 100 to 200. At 1000 ms half
    // the transition is over: x is 150, alpha 0.5 and width 20, while y and height, which were not
    // asked for, stay.
    run(400ms);
    rect_.setPosition({100, 7});
    run(600ms);
    EXPECT_EQ(rect_.position(), (Point{150, 7}));
    EXPECT_EQ(rect_.alpha(), 0.5);
    EXPECT_EQ(rect_.size(), (Size{20, 10}));
    EXPECT_THAT(happened(), IsEmpty());
    run(500ms);
    EXPECT_EQ(rect_.position().x, 200);
    EXPECT_THAT(happened(), ElementsAre("done"));
}

TEST_F(Display, ACompletionMayCancelAndStartOthers) {
    const auto startOver = [&] {
        rect_.cancelTransitions();
        // Starts many transitions from inside a completion, so that whatever holds them changes
        // while completions are still being handed out.
        for (int i = 0; i < 100; ++i) group_.animate({.time = 100ms});
        rect_.animate({.time = 100ms, .onComplete = note("next")});
    };
    rect_.animate({.time = 100ms, .onComplete = startOver});
    rect_.animate({.time = 100ms, .onComplete = note("cancelled")});
    run(1s);
    EXPECT_THAT(happened(), ElementsAre("next"));
}

TEST_F(Display, ARemovedObjectCompletesNothingEvenUnderAFinger) {
    rect_.swallowInput();
    rect_.animate({.time = 100ms, .onComplete = note("done")});
    press(Phase::Began, {1, 1});
    group_.remove();
    run(1s);
    EXPECT_THAT(happened(), IsEmpty());
}

TEST_F(Display, HandlesToRemovedObjectsDoNothing) {
    group_.remove();
    EXPECT_FALSE(rect_);
    const uint64_t revision = engine_.stage.revision();
    rect_.setPosition({1, 1});
    rect_.toFront();
    rect_.remove();
    group_.addText("text", {}, {.fit = 1}).animate({.onComplete = note("done")});
    group_.addSketch().addLine({{0, 0}}, kBlack, 1).append({1, 1});
    run(1s);
    EXPECT_THAT(happened(), IsEmpty());
    EXPECT_EQ(engine_.stage.revision(), revision);
}

TEST_F(Display, NothingNeedsPaintingWhileNothingChanges) {
    const Group hidden = root_.addGroup();
    hidden.setVisible(false);
    hidden.addCircle({}, 5, {}).animate({.time = 1s, .x = 5});
    const uint64_t revision = engine_.stage.revision();
    rect_.setPosition(rect_.position());
    rect_.setAlpha(1);
    rect_.setRotation(0);
    rect_.setVisible(true);
    // Begins at 2 s, so the first run ends within the delay; the second, to 2.1 s, covers the
    // whole movement.
    rect_.animate({.time = 100ms, .delay = 2s, .x = 5});
    run(1s);
    EXPECT_EQ(engine_.stage.revision(), revision);
    run(1100ms);
    EXPECT_GT(engine_.stage.revision(), revision);
}

}  // namespace
}  // namespace quimbly
