#pragma once

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "world/headless_device.h"

namespace quimbly {

using testing::ElementsAre;
using testing::IsEmpty;

/// A bare engine on the headless device, a finger, and a log of what happened.
class EngineTest : public testing::Test {
protected:
    using Phase = Press::Phase;

    void run(Uptime duration) { loop_.run(duration); }

    void press(Phase phase, Point position) { engine_.stage.input().press(phase, position); }
    void tap(Point position) {
        press(Phase::Began, position);
        press(Phase::Ended, position);
    }
    /// Takes ten frames, and lifts the finger while it is still moving.
    void drag(Point from, Point to) {
        press(Phase::Began, from);
        for (int step = 1; step <= 10; ++step) {
            press(Phase::Moved, from + (to - from) * step / 10);
            run(17ms);
        }
        press(Phase::Ended, to);
    }

    Callback note(std::string what) {
        return [this, what] { log_.push_back(what); };
    }
    /// What was noted since the last call.
    std::vector<std::string> happened() { return std::exchange(log_, {}); }

    std::vector<std::string> log_;
    sim::EventLoop loop_;
    sim::HeadlessDevice phone_{loop_, {}};
    Engine engine_{phone_.device, {320, 568}};
    const Group root_ = engine_.overlay;
    Lifetime lifetime_;
};

}  // namespace quimbly
