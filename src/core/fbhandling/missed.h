#pragma once

#include "core/records/recents.h"
#include "core/state.h"

namespace quimbly {

struct Context;

/// Fetches and files what reached the user while the app was not looking.
class Missed {
public:
    explicit Missed(Context& app) : app_(app) {}

    /// Runs only without a live partner and while `systemresumeviable` is set, which it clears. It always
    /// ends by raising `doReload`. The newest row rings if it is a live request that is still fresh.
    void getRecentPush();

private:
    void received(const std::vector<RecentVesk>& rows);
    /// Puts a code on the strip of the screen that started the fetch, while that one shows.
    void tell(StatusCode code);
    RecentEntry entryFor(const RecentVesk& row);
    bool file(const RecentVesk& row, const RecentEntry& entry);
    void decideOn(const RecentEntry& request, bool gotTime);

    Context& app_;
    std::string askedOn_;
};

}  // namespace quimbly
