#pragma once

#include <functional>
#include <optional>

#include "core/records/recents.h"

namespace quimbly {

struct Context;

/// The home screen's list and the groups' activity. Every change starts from the file and ends in it, so
/// that a list which has not been loaded yet cannot overwrite what is stored.
class RecentLists {
public:
    /// An entry for the home list, or with a group an event of that group.
    struct Filing {
        RecentEntry entry;
        std::optional<GroupRef> group;
    };
    struct Filed {
        /// Whether any of them is listed.
        bool listed = false;
        /// Whether the lists were stored with them.
        bool saved = true;
    };

    explicit RecentLists(Context& app) : app_(app) {}

    /// Puts an entry in place of those it supersedes, among the others by its time, newest first, and raises
    /// `doReload` a moment later.
    /// Returns false for the confirmation of a contact request that the user never made, which is dropped.
    bool updateVeskes(RecentEntry entry) { return file({{std::move(entry)}}).listed; }
    /// Adds to a group's activity, and puts the group in the home list as above. Returns false for an
    /// invitation to a group that the user is in already, which is ignored.
    bool updateGroupVeskes(const GroupRef& group, RecentEntry event) {
        return file({{std::move(event), group}}).listed;
    }
    /// Files each in turn as the two above do, oldest first, with one save of each list and one reload.
    /// An entry that a list holds already, from an earlier try at the same rows, is not added again.
    Filed file(std::vector<Filing> filings);
    /// The same, with the home list made into text away from the frames, for a long list.
    void fileAside(std::vector<Filing> filings, std::function<void(Filed)> done);

    /// For the screen that follows the live screen: files the vesk that has just ended, if one has.
    void fileEndedVesk();
    /// Files the group whose creation has just ended, if it succeeded.
    void fileCreatedGroup();

    // These find their entry by its content, since the list may have changed since a row was drawn.
    void setState(const RecentEntry& entry, MailState state);
    /// Also deletes the entry's veskmail, unless it is a group's.
    void remove(const RecentEntry& entry);
    void setActivityState(const GroupRecentEntry& entry, MailState state);
    /// Also deletes their veskmails.
    void removeActivity(const std::function<bool(const GroupRecentEntry&)>& condition);

private:
    /// All but the save of the home list, which is left to the caller when `homeChanged` is set.
    Filed merge(std::vector<Filing> filings, bool& homeChanged);

    Context& app_;
};

}  // namespace quimbly
