#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

namespace quimbly::server {

/// A time limit that costs next to nothing to move, as a live vesk's connections do fifty times a second.
/// The timer is left to run out, and only then looks at where the limit has gone.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    Deadline(const boost::asio::io_context::executor_type& executor, std::function<void()> onPassed)
        : state_(std::make_shared<State>(State{boost::asio::steady_timer(executor), std::move(onPassed)})) {}

    void set(Clock::duration fromNow) { setAt(Clock::now() + fromNow); }

    void setAt(Clock::time_point limit) {
        state_->limit = limit;
        if (!state_->running || state_->limit < state_->timer.expiry()) run(state_);
    }

    void clear() { state_->limit = kNever; }

private:
    static constexpr Clock::time_point kNever = Clock::time_point::max();

    struct State {
        boost::asio::steady_timer timer;
        std::function<void()> onPassed;
        Clock::time_point limit = kNever;
        bool running = false;
    };

    static void run(const std::shared_ptr<State>& state) {
        state->running = true;
        state->timer.expires_at(state->limit);
        state->timer.async_wait([weak = std::weak_ptr(state)](boost::system::error_code cancelled) {
            const auto alive = weak.lock();
            if (cancelled || !alive) return;
            alive->running = false;
            if (alive->limit <= Clock::now()) return alive->onPassed();
            if (alive->limit != kNever) run(alive);
        });
    }

    std::shared_ptr<State> state_;
};

}  // namespace quimbly::server
