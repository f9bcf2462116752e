#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "core/fbhandling/fetched_rows.h"
#include "core/fbhandling/recent_lists.h"
#include "core/state.h"
#include "engine/util/lifetime.h"

namespace quimbly {

struct Context;

/// Fetches and files what reached the user while the app was not looking. The server keeps each row until
/// a later fetch names it as filed, so a reply that is lost, cut short or never stored loses nothing.
class Missed {
public:
    explicit Missed(Context& app) : app_(app) {}

    /// Runs only without a live partner and while `systemresumeviable` is set, which it clears. It always
    /// ends by raising `doReload`. The newest row rings if it is a live request that is still fresh. A reply
    /// that an earlier version kept is filed first.
    void getRecentPush();

private:
    struct Row {
        FetchedRow fetched;
        RecentEntry entry;
        /// Whether the file of its veskmail, if it has one, was written.
        bool stored = true;
    };
    /// A reply whose rows are being filed.
    struct Filing {
        std::vector<Row> rows;
        /// The reply that an earlier version kept, which goes once its rows are filed.
        std::optional<File> kept;
        size_t written = 0;
    };

    /// When the last try to file the rows of a reply under way was made, and how much of it had come.
    struct EarlyFiling {
        Uptime at{};
        size_t size = 0;
    };

    /// A reply whose rows wait to be read away from the frames.
    struct Reading {
        std::string reply;
        /// Instead, the reply that an earlier version kept, read once its turn has come.
        std::optional<File> kept;
        std::weak_ptr<void> forUser;
        /// Of the fetch that brought it, which counts as under way until these rows are read.
        std::shared_ptr<void> fetch;
    };

    /// So that a friend's short veskmail does not wait for strangers' long ones on a slow link.
    void fileEarly(EarlyFiling& early, std::string_view soFar);
    void fileReply(std::string reply, std::shared_ptr<void> fetch = {});
    void fileKept(const File& kept);
    /// One reply at a time, which bounds what is read away from the frames and what that takes of memory.
    void readNext();
    /// The rows of a reply that has been read, taken a frame's worth at a time.
    struct Sorting {
        std::vector<FetchedRow> rows;
        size_t next = 0;
        std::shared_ptr<Filing> filing;
        /// What names the veskmails of rows without an id.
        int64_t draw = 0;
        UnixTime now = 0;
        /// Of the reading and the fetch, which last until all rows are taken.
        std::shared_ptr<void> reading, fetch;
    };
    /// Takes the rows that have not been filed already, and then starts writing their veskmails.
    void sortOut(const std::shared_ptr<Sorting>& sorting);
    /// Writes veskmails for a while, and then, a frame later, the next ones, so that the screen answers.
    void writeVeskmails(const std::shared_ptr<Filing>& filing);
    void fileRows(const std::shared_ptr<Filing>& filing);
    /// A live request that may ring, with the id of its row.
    using Candidate = std::optional<std::pair<RecentEntry, std::string>>;
    /// Names the rows once the disk holds them and their listing.
    void settle(const std::shared_ptr<Filing>& filing, RecentLists::Filed listed,
                const std::vector<std::string>& ids, const Candidate& candidate);
    void nextFrame(Callback then);
    /// These rows are filed, or in the hands of an alert: the next fetch names them.
    void filed(const std::vector<std::string>& ids);
    /// Some of them could not be stored: they come again with the next fetch.
    void leaveForLater(const Filing& filing);
    void release(const Filing& filing);
    /// Puts a code on the strip of the screen that started the fetch, while that one shows.
    void tell(StatusCode code);
    RecentEntry entryFor(const RecentVesk& row);
    std::optional<RecentLists::Filing> filingFor(const RecentVesk& row, RecentEntry entry) const;
    void decideOn(const RecentEntry& request, const std::string& id, bool gotTime);
    FiledRows ledger() const;

    Context& app_;
    std::string askedOn_;
    /// The rows and kept replies whose filing this run has begun and not finished, so that a row that comes
    /// again meanwhile is not filed twice.
    /// Each with the lifetime of the user whom it is for, as a logout cuts a filing short.
    std::map<std::string, std::weak_ptr<void>> filing_;
    /// Of the fetch under way, which ends once its answer is read, and of the user whom it is for.
    std::weak_ptr<void> fetching_, fetchingFor_;
    std::deque<Reading> readings_;
    /// Of the reply being read.
    std::weak_ptr<void> reading_;
    Lifetime lifetime_;
};

}  // namespace quimbly
