#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/util/lifetime.h"

namespace quimbly {

/// For work that takes longer than a frame, such as reading a large reply.
class Workers {
public:
    virtual ~Workers() = default;

    /// Runs `work` away from the app's thread, and then `done` on it, later. `work` may use only what it
    /// owns, since the app goes on meanwhile; `done` is never called on another thread.
    virtual void run(std::function<void()> work, Callback done) = 0;
};

/// The same with a result, which `done` receives on the app's thread.
template <class Result>
void runAside(Workers& workers, std::function<Result()> work, std::function<void(Result)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    workers.run([result, work = std::move(work)] { result->emplace(work()); },
                [result, done = std::move(done)] { done(std::move(**result)); });
}

}  // namespace quimbly
