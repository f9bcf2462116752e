#pragma once

#include <map>
#include <memory>

#include "core/fbhandling/fetched_rows.h"
#include "core/fbhandling/recent_lists.h"
#include "core/state.h"
#include "engine/util/lifetime.h"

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
    /// A reply whose rows are being filed.
    struct Filing {
        KeptFetch kept;
        /// False when it could not be kept, and so is not there to be removed.
        bool keptSaved;
        std::vector<std::pair<RecentVesk, RecentEntry>> rows;
        /// The file names and texts of the veskmails yet to be written.
        std::vector<std::pair<std::string, std::string>> veskmails;
        size_t written = 0;
    };

    void received(std::string reply);
    void fileReply(const KeptFetch& kept, std::string_view reply, bool keptSaved);
    /// Writes veskmails for a while, and then, a frame later, the next ones, so that the screen answers.
    void writeVeskmails(const std::shared_ptr<Filing>& filing);
    void fileRows(Filing& filing);
    void nextFrame(Callback then);
    /// The reply's rows are all filed, or in the hands of an alert.
    void done(const KeptFetch& kept);
    /// Some of them could not be stored.
    void leaveForLater(const KeptFetch& kept);
    /// Puts a code on the strip of the screen that started the fetch, while that one shows.
    void tell(StatusCode code);
    RecentEntry entryFor(const RecentVesk& row);
    std::optional<RecentLists::Filing> filingFor(const RecentVesk& row, RecentEntry entry) const;
    void decideOn(const RecentEntry& request, bool gotTime, const KeptFetch& kept);

    Context& app_;
    std::string askedOn_;
    /// The kept replies whose filing this run has begun and not finished, each with the lifetime of the user
    /// whom it was for.
    std::map<File, std::weak_ptr<void>> filing_;
};

}  // namespace quimbly
