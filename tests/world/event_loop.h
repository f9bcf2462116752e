#pragma once

#include <map>
#include <memory>

#include "engine/util/lifetime.h"
#include "engine/util/time.h"

namespace quimbly::sim {

/// The virtual clock that everything in a simulated world runs on.
class EventLoop {
public:
    /// The date at which every world begins.
    static constexpr UnixTime kEpoch = 1'800'000'000;

    Uptime now() const { return now_; }

    /// Events for the same moment run in the order they were added.
    void at(Uptime when, Callback event) { events_.emplace(std::max(when, now_), std::move(event)); }
    void after(Uptime delay, Callback event) { at(now_ + delay, std::move(event)); }

    void run(Uptime duration) {
        const Uptime end = now_ + duration;
        while (!events_.empty() && events_.begin()->first <= end) {
            const auto event = events_.extract(events_.begin());
            now_ = event.key();
            event.mapped()();
        }
        now_ = end;
    }

private:
    Uptime now_{};
    std::multimap<Uptime, Callback> events_;
};

}  // namespace quimbly::sim
