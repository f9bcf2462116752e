#pragma once

#include "storm/actor.h"
#include "world/world.h"

namespace quimbly::sim {

/// Three people use their phones in every way they can think of, on a network that keeps failing them. The
/// seed decides all of it. Whatever must not happen fails the running test.
class Storm {
public:
    Storm(uint64_t seed, Reach& reach);

    void rage(Uptime duration);
    /// The network heals; everybody must get home and be able to call and be called.
    void expectRecovery();

private:
    Phone& signUp(Role& role, const PhoneOptions& options);
    void changeWeather(Link& link);
    void expectSoundFiles();
    bool bringHome();
    void expectToVesk(Actor& caller, Actor& callee);
    /// No phone rings for somebody who has logged out of it.
    void expectNoCallsForTheAbsent();

    World world_;
    Random random_;
    Cast cast_ = newCast();
    Witness witness_;
    std::vector<Actor> actors_;
    /// The share of the time for which a link is in trouble.
    double severity_ = 0.6 * random_.fraction();
};

}  // namespace quimbly::sim
