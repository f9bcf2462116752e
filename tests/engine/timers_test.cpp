/*
 * Checks the order of timers, their behaviour after late wakes, and what cancelling spares. The
 * first test drives Timers by a clock of its own, while the others use the engine's simulated
 * loop. Both rely on the timers asking the clock for one alarm at a time and setting it again
 * after each wake.
 */
#include "engine/engine_test.h"
#include "engine/scope.h"

namespace quimbly {
namespace {

/// A clock that is as late as the test says.
struct SleepyClock : Clock {
    Uptime uptime() const override { return now; }
    UnixTime secondsSince1970() const override { return 0; }
    void setAlarm(Uptime, Callback next) override { wake = std::move(next); }
    void wakeAt(Uptime time) {
        now = time;
        // Taken out before it is called, because the call sets the next alarm in the same member.
        std::exchange(wake, nullptr)();
    }

    Uptime now{};
    Callback wake;
};

TEST(TimerChain, CatchesUpAfterALateWakeButNotAfterASleep) {
    SleepyClock clock;
    Timers timers(clock);
    std::vector<Uptime> fired;
    Callback tick = [&] {
        fired.push_back(timers.now());
        timers.after(40ms, tick);
    };
    timers.after(40ms, tick);
    // Waking at 125 ms fires what was due at 80 and 120, each seeing its due time as now. After a
    // minute the chain fires once, at 60 s, and does not make up for the 160, 200 and so on that
    // it missed.
    for (const Uptime time : {47ms, 125ms, 60'000ms}) clock.wakeAt(time);
    EXPECT_THAT(fired, ElementsAre(40ms, 80ms, 120ms, 60s));
}

using Timing = EngineTest;

TEST_F(Timing, TimersFireInOrderBetweenFrames) {
    engine_.timers.after(5ms, note("late"));
    engine_.timers.after(3ms, note("first"));
    engine_.timers.after(3ms, note("second"));
    engine_.timers.after(4ms, note("cancelled")).cancel();
    run(4ms);
    EXPECT_THAT(happened(), ElementsAre("first", "second"));
    run(1ms);
    EXPECT_THAT(happened(), ElementsAre("late"));
}

TEST_F(Timing, CancellingAllSparesTheSystemsTimersAndTheFrames) {
    int frames = 0;
    engine_.frameEnded.listen(lifetime_, [&] { ++frames; });
    // Due at the same moment as the next timer and created before it, so it has to stop one that
    // is already due.
    engine_.timers.after(10ms, [&] { engine_.timers.cancelAll(); });
    engine_.timers.after(10ms, note("app"));
    engine_.timers.systemAfter(20ms, note("system"));
    run(10s);
    EXPECT_THAT(happened(), ElementsAre("system"));
    EXPECT_EQ(frames, 600);
}

TEST_F(Timing, AScopeWaitsForItsConditionOnlyWhileItLives) {
    // Both scopes refer to this flag, so it is declared before them and outlives them.
    bool ready = false;
    Scope staying(engine_.timers);
    auto leaving = std::make_unique<Scope>(engine_.timers);
    staying.when([&] { return ready; }, 100ms, note("staying"));
    leaving->when([&] { return ready; }, 100ms, note("leaving"));
    run(250ms);
    EXPECT_THAT(happened(), IsEmpty());
    leaving.reset();
    ready = true;
    run(1s);
    EXPECT_THAT(happened(), ElementsAre("staying"));
}

}  // namespace
}  // namespace quimbly
