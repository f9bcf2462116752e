/*
 * Limits how often each kind of action is let through. Each kind draws on an allowance of its own,
 * so a flood of one does not use up another.
 */
#include "live/channel/flood_guard.h"

#include <algorithm>

namespace quimbly::live {
namespace {

Allowance allowanceFor(Action action) {
    switch (action) {
        case Action::Photo:
        case Action::Snippet:
        case Action::Shake: return {10, 1};
        case Action::Text:
        case Action::Symbol: return {15, 2};
        case Action::Letter: return {50, 15};
        case Action::FingerMove: return {500, 120};
        default: return {250, 30};
    }
}

}  // namespace

bool Allowance::take(double amount, Uptime now) {
    const std::chrono::duration<double> passed = now - lastAsked_;
    lastAsked_ = now;
    // Regrowth is worked out when asked, with no timer. An empty allowance for letters holds 30
    // after two seconds, and never more than 50.
    left_ = std::min(left_ + passed.count() * perSecond_, most_);
    if (amount > left_) return false;
    left_ -= amount;
    return true;
}

bool FloodGuard::admits(Action action, Uptime now) {
    // The first action of a kind creates a full allowance; later ones find it again.
    return allowances_.try_emplace(action, allowanceFor(action)).first->second.take(1, now);
}

}  // namespace quimbly::live
