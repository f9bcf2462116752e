#pragma once

#include <map>

#include "engine/util/time.h"
#include "live/protocol/element.h"

namespace quimbly::live {

/// An amount that is used up and grows back at a steady rate.
class Allowance {
public:
    Allowance(double most, double perSecond) : most_(most), perSecond_(perSecond), left_(most) {}

    /// Takes nothing when there is not enough.
    [[nodiscard]] bool take(double amount, Uptime now);

private:
    double most_, perSecond_, left_;
    Uptime lastAsked_{};
};

/// Keeps a partner or a veskmail from asking for more than a phone can paint, play or fetch. Every action has
/// an allowance that grows back faster than a person can use it, with room for what piles up while a
/// connection hangs.
class FloodGuard {
public:
    [[nodiscard]] bool admits(Action action, Uptime now);

private:
    std::map<Action, Allowance> allowances_;
};

}  // namespace quimbly::live
