#pragma once

#include <string>

#include "engine/timers.h"

namespace quimbly {

struct Context;

/// The tags by which pushes for a user find this device: their object id and their social id.
class PushTags {
public:
    explicit PushTags(Context& app) : app_(app) {}

    /// Tries once for each sign-in that set `do_install_update`.
    void registerIfDue();
    /// Keeps trying until the service has agreed, or else the next user would get this one's calls.
    void remove(const std::string& userId, const std::string& fbId);
    /// Takes up the removals that have not succeeded yet, also those of an earlier run.
    void removeStale();

private:
    void askToRemove(const std::string& tag);
    void forgetStale(const std::string& tag);

    Context& app_;
    Timer retry_;
};

}  // namespace quimbly
