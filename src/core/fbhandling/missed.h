#pragma once

#include <set>

#include "core/fbhandling/fetched_rows.h"
#include "core/fbhandling/recent_lists.h"
#include "core/state.h"

namespace quimbly {

struct Context;

/// Fetches and files what reached the user while the app was not looking.
class Missed {
public:
    explicit Missed(Context& app) : app_(app) {}

    /// Runs only without a live partner and while `systemresumeviable` is set, which it clears. It always
    /// ends by raising `doReload`. The newest row rings if it is a live request that is still fresh. A reply
    /// that an earlier run kept and did not finish filing is filed first.
    void getRecentPush();

private:
    void received(std::string reply);
    /// Files the rows of a reply that is kept in `kept`, or could not be kept when `keptSaved` is false, in
    /// which case nothing is left to remove.
    void fileReply(const KeptFetch& kept, std::string_view reply, bool keptSaved);
    /// The reply's rows are all filed, or in the hands of an alert.
    void done(const KeptFetch& kept);
    /// Puts a code on the strip of the screen that started the fetch, while that one shows.
    void tell(StatusCode code);
    RecentEntry entryFor(const RecentVesk& row);
    std::optional<RecentLists::Filing> filingFor(const RecentVesk& row, RecentEntry entry) const;
    void decideOn(const RecentEntry& request, bool gotTime);

    Context& app_;
    std::string askedOn_;
    /// The kept replies whose filing this run has begun and not finished.
    std::set<File> filing_;
};

}  // namespace quimbly
