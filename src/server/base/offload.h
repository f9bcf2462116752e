#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Runs `work` on a worker, and hands its result to `then` on the router's thread. If either throws, that
/// answers the call.
template <class Work, class Then>
void offload(Runtime& runtime, Runtime::Worker worker, const Call& call, Work work, Then then) {
    struct Outcome {
        std::optional<std::invoke_result_t<Work>> value;
        std::exception_ptr failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    runtime.offload(
        worker,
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

/// The `then` of work whose result is the answer.
inline auto answering(Call call) {
    return [call = std::move(call)](Response response) { call->answer(std::move(response)); };
}

}  // namespace quimbly::server
