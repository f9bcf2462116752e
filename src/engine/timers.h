#pragma once

#include <map>
#include <memory>
#include <optional>

#include "engine/device/clock.h"

namespace quimbly {

/// A handle to a one-shot timer. Dropping the handle leaves the timer running.
class Timer {
public:
    Timer() = default;
    void cancel();

private:
    friend class Timers;
    explicit Timer(std::weak_ptr<Callback> action) : action_(std::move(action)) {}

    std::weak_ptr<Callback> action_;
};

/// One-shot timers that fire at their own deadline, in order.
class Timers {
public:
    explicit Timers(Clock& clock) : clock_(clock) {}

    /// While a timer fires this is its deadline, so that a chain of timers does not drift.
    Uptime now() const { return firing_.value_or(clock_.uptime()); }

    Timer after(Uptime delay, Callback action) { return add(delay, std::move(action), Kind::App); }
    /// For the engine and the clients, whose timers `cancelAll` spares.
    Timer systemAfter(Uptime delay, Callback action) { return add(delay, std::move(action), Kind::System); }

    /// Cancels every pending timer of the app.
    void cancelAll();

private:
    enum class Kind { App, System };
    struct Entry {
        std::shared_ptr<Callback> action;
        Kind kind;
    };

    Timer add(Uptime delay, Callback action, Kind kind);
    void arm();
    void fireDue();

    Clock& clock_;
    std::multimap<Uptime, Entry> pending_;
    std::optional<Uptime> firing_;
    Lifetime lifetime_;
};

}  // namespace quimbly
