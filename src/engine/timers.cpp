/*
 * Keeps one-shot timers sorted by deadline with the device's alarm set for the earliest; while
 * `fireDue` works through those due, `firing_` stands in for the clock and `add` leaves the arming
 * to it.
 */
#include "engine/timers.h"

namespace quimbly {
namespace {

// A chain that has fallen further behind than this, as after a sleep, does not try to catch up.
constexpr Uptime kLongestCatchUp = 100ms;

}  // namespace

void Timer::cancel() {
    // The entry stays in the map until its deadline, where `fireDue` skips the empty action.
    if (const auto action = action_.lock()) *action = nullptr;
}

void Timers::cancelAll() {
    std::erase_if(pending_, [](const auto& timer) { return timer.second.kind == Kind::App; });
}

Timer Timers::add(Uptime delay, Callback action, Kind kind) {
    const auto shared = std::make_shared<Callback>(std::move(action));
    const auto added = pending_.emplace(now() + std::max(delay, Uptime::zero()), Entry{shared, kind});
    if (added == pending_.begin() && !firing_) arm();
    return Timer(shared);
}

void Timers::arm() {
    if (!pending_.empty()) clock_.setAlarm(pending_.begin()->first, lifetime_.guard([this] { fireDue(); }));
}

void Timers::fireDue() {
    const Uptime woken = clock_.uptime();
    while (!pending_.empty() && pending_.begin()->first <= woken) {
        const auto due = pending_.extract(pending_.begin());
        // Due at 1000 ms and woken at 1040, a follow-up of 16 ms is set for 1016 and fires in this
        // same loop. Woken at 1200, it is set for 1216.
        firing_ = woken - due.key() > kLongestCatchUp ? woken : due.key();
        if (const Callback action = std::move(*due.mapped().action)) action();
    }
    firing_.reset();
    arm();
}

}  // namespace quimbly
