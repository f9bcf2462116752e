/*
 * Checks the order in which scenes are left, destroyed, built and entered. Each Witness logs its
 * steps through a callback that puts the scene's name in front. gotoScene() only files a request,
 * so the log changes when run() lets the transition proceed, and input is held back until the new
 * scene has entered.
 */
#include "engine/engine_test.h"

namespace quimbly {
namespace {

/// Notes each step of its life, its taps, and a timer one second after it was built.
class Witness : public Scene {
public:
    Witness(Timers& timers, Group view, std::function<void(std::string)> note)
        : Scene(timers, std::move(view)), note_(std::move(note)) {
        note_("built");
        // Far wider than the screen, so that a view still sliding sideways lies under the finger
        // too; a missing press is then due to blocked input.
        view_.addHitArea({-1000, 0, 1000, 100}).onPressBegan([this](Point) { note_("pressed"); });
        visit_.after(1s, [this] { note_("timer"); });
    }
    ~Witness() override { note_("gone"); }

    void enter() override { note_("entered"); }
    void exit() override { note_("exited"); }

private:
    std::function<void(std::string)> note_;
};

class SceneChanges : public EngineTest {
protected:
    SceneChanges() {
        for (const std::string name : {"a", "b", "c"}) {
            scenes_.add(name, [=, this](Group view) {
                return std::make_unique<Witness>(
                    engine_.timers, view, [=, this](std::string step) { log_.push_back(name + ' ' + step); });
            });
        }
        go("a");
        // Lets the first transition finish, yet stops before a's timer is due. That timer would
        // show up in the tests if it outlived its scene.
        run(500ms);
        happened();
    }
    void go(const char* name) { scenes_.gotoScene(name, Effect::SlideLeft, 200ms); }

    Scenes& scenes_ = engine_.scenes;
};

TEST_F(SceneChanges, TheOldSceneIsGoneWithItsTimersBeforeTheNewOneIsBuilt) {
    go("b");
    EXPECT_THAT(happened(), IsEmpty()) << "the caller may be the old scene";
    run(2s);
    EXPECT_THAT(happened(), ElementsAre("a exited", "a gone", "b built", "b entered", "b timer"));
}

TEST_F(SceneChanges, NoInputArrivesUntilTheNewSceneHasEntered) {
    go("b");
    tap({50, 50});
    run(100ms);
    tap({50, 50});
    run(200ms);
    tap({50, 50});
    EXPECT_THAT(happened(), ElementsAre("a exited", "a gone", "b built", "b entered", "b pressed"));
}

TEST_F(SceneChanges, TheLastRequestHoldsAndWaitsForTheTransitionUnderWay) {
    go("c");
    // Takes the place of c, which had not begun. Later, with the change to b under way, c replaces
    // a in the same way, and the unknown name leaves c standing.
    go("b");
    run(100ms);
    go("a");
    go("c");
    go("nowhere");
    run(500ms);
    EXPECT_THAT(happened(), ElementsAre("a exited", "a gone", "b built", "b entered", "b exited", "b gone",
                                        "c built", "c entered"));
    EXPECT_EQ(scenes_.current(), "c");
    EXPECT_TRUE(scenes_.settled());
}

}  // namespace
}  // namespace quimbly
