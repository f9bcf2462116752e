#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Runs `work` through `submit(work, done)`, which runs its first argument elsewhere and then its second on
/// the router's thread, and hands the result of `work` to `then`. If either throws, that answers the call.
template <class Submit, class Work, class Then>
void offloadThrough(Submit&& submit, const Call& call, Work work, Then then) {
    struct Outcome {
        std::optional<std::invoke_result_t<Work>> value;
        std::exception_ptr failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    submit(
        [outcome, work = std::move(work)] {
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->failure = std::current_exception();
            }
        },
        [outcome, call, then = std::move(then)] {
            call->attempt([&] {
                if (outcome->failure) std::rethrow_exception(outcome->failure);
                then(std::move(*outcome->value));
            });
        });
}

/// Runs `work` on a worker, and hands its result to `then` on the router's thread. If either throws, that
/// answers the call.
template <class Work, class Then>
void offload(Runtime& runtime, Runtime::Worker worker, const Call& call, Work work, Then then) {
    const auto submit = [&runtime, worker](std::function<void()> run, std::function<void()> done) {
        runtime.offload(worker, std::move(run), std::move(done));
    };
    offloadThrough(submit, call, std::move(work), std::move(then));
}

/// The `then` of work whose result is the answer.
inline auto answering(Call call) {
    return [call = std::move(call)](Response response) { call->answer(std::move(response)); };
}

}  // namespace quimbly::server
