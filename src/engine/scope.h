#pragma once

#include "engine/timers.h"

namespace quimbly {

/// A lifetime with timers, such as one visit of a screen. What is started through it ends with it.
class Scope : public Lifetime {
public:
    explicit Scope(Timers& timers) : timers_(timers) {}

    Timer after(Uptime delay, Callback action) const {
        return timers_.after(delay, guard(std::move(action)));
    }

    /// Runs `action` as soon as `ready` holds, which is tested at once and then at every `interval`.
    void when(std::function<bool()> ready, Millis interval, Callback action) const {
        if (ready()) return action();
        after(interval, [=, this] { when(ready, interval, action); });
    }

private:
    Timers& timers_;
};

}  // namespace quimbly
