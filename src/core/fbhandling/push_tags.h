#pragma once

#include <string>

namespace quimbly {

struct Context;

/// The tags by which pushes for a user find this device: their object id and their social id.
class PushTags {
public:
    explicit PushTags(Context& app) : app_(app) {}

    /// Tries once for each sign-in that set `do_install_update`.
    void registerIfDue();
    void remove(const std::string& userId, const std::string& fbId);

private:
    Context& app_;
};

}  // namespace quimbly
