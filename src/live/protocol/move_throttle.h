#pragma once

#include <optional>

#include "live/protocol/element.h"

namespace quimbly::live {

/// Thins a finger's moves: the first of every batch goes out, and then every fourth.
class MoveThrottle {
public:
    bool lets(Action action, int finger) {
        const bool move = action == Action::FingerMove;
        if (move && moving_ == finger && ++skipped_ < kEvery) return false;
        moving_ = move ? std::optional(finger) : std::nullopt;
        skipped_ = 0;
        return true;
    }

    /// A batch has gone out.
    void reset() { moving_.reset(); }

private:
    static constexpr int kEvery = 4;

    /// The finger whose move was the last finger element to go out.
    std::optional<int> moving_;
    int skipped_ = 0;
};

}  // namespace quimbly::live
