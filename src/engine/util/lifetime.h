#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace quimbly {

using Callback = std::function<void()>;

/// Ties callbacks to their owner: once the owner is gone, or has dropped them, they do nothing.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <class Function>
    [[nodiscard]] auto guard(Function function) const {
        return [token = token(), function = std::move(function)](auto&&... arguments) mutable {
            if (!token.expired()) function(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    /// Drops what was guarded so far and what will be.
    void end() { alive_.reset(); }
    /// Drops what was guarded so far, and starts afresh.
    void renew() { alive_ = std::make_shared<char>(); }

    bool alive() const { return alive_ != nullptr; }
    std::weak_ptr<void> token() const { return alive_; }

private:
    std::shared_ptr<void> alive_ = std::make_shared<char>();
};

}  // namespace quimbly
