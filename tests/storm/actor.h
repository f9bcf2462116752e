#pragma once

#include <deque>

#include "storm/witness.h"

namespace quimbly::sim {

class Actor;

/// One thing to do, which is tried turn after turn until it succeeds or the patience is gone.
struct Step {
    std::string name;
    std::function<bool(Actor&)> attempt;
    Millis patience = 3s;
    /// Any other step takes an alert for an interruption.
    bool handlesAlerts = false;
};

using Errand = std::deque<Step>;

/// Somebody with a phone, who acts on what is in sight: mostly to run an errand, and in between on a whim.
/// A turn is one gesture, so the errands of several people interleave.
class Actor {
public:
    /// `roles` are the person's own two accounts; the phone is signed in to the first.
    Actor(Phone& handset, const Cast& everybody, std::array<const Role*, 2> roles, Witness& onlooker,
          uint64_t seed)
        : phone(handset), cast(everybody), witness(onlooker), random(seed), roles_(roles) {}

    void takeTurn();

    /// One move of a sensible person towards a home screen that is ready for use, signing in if need be.
    /// Returns whether it has been reached.
    bool headHome();
    /// The account that `headHome` signs in to.
    const Role& role() const { return *roles_.front(); }
    void changeRole() { std::swap(roles_[0], roles_[1]); }

    bool chance(double probability) { return random.fraction() < probability; }
    /// Where something is whose name starts with `name`, if it is within reach; any one, if several are.
    std::optional<Point> spot(std::string_view name);
    bool tap(std::string_view name);
    void answer(int button);
    bool answer(std::string_view label);
    /// Any gesture, aimed at anything.
    void actOnAWhim();

    Phone& phone;
    const Cast& cast;
    Witness& witness;
    Random random;

private:
    void followErrand();
    void setErrand(Errand errand);
    void interrupted();
    void answerSensibly();
    void signIn();
    Point aim();

    std::array<const Role*, 2> roles_;
    Errand errand_;
    std::optional<Uptime> deadline_;
};

}  // namespace quimbly::sim
