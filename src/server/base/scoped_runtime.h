/*
 * Passes each call on to the wrapped runtime, but sends callbacks through guard, which makes them
 * do nothing once this object is gone. The wrapped runtime is held by reference and must outlive
 * it.
 */
#pragma once

#include <memory>
#include <utility>

#include "server/runtime.h"

namespace quimbly::server {

/// A view of a runtime whose pending callbacks die with it, so that a backend can end before its runtime.
class ScopedRuntime final : public Runtime {
public:
    explicit ScopedRuntime(Runtime& runtime) : runtime_(runtime) {}

    std::chrono::system_clock::time_point now() const override { return runtime_.now(); }

    Cancel after(std::chrono::milliseconds delay, std::function<void()> action) override {
        return runtime_.after(delay, guard(std::move(action)));
    }

    void offload(Worker worker, std::function<void()> work, std::function<void()> done) override {
        // Each is guarded by itself, so done is skipped even if the view ends after the work has
        // run.
        runtime_.offload(worker, guard(std::move(work)), guard(std::move(done)));
    }

    size_t threadsOf(Worker worker) const override { return runtime_.threadsOf(worker); }
    void fillRandom(std::span<unsigned char> bytes) override { runtime_.fillRandom(bytes); }

    std::function<void()> guard(std::function<void()> action) const {
        // Tested when the callback runs, not when it is handed over. Capturing a shared pointer
        // instead would keep alive_ from ever expiring.
        return [alive = std::weak_ptr(alive_), action = std::move(action)] {
            if (!alive.expired()) action();
        };
    }

private:
    Runtime& runtime_;
    // Only its lifetime counts; the bool is never read.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>();
};

}  // namespace quimbly::server
