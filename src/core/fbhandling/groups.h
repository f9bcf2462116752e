#pragma once

#include <functional>
#include <memory>

#include "core/records/people.h"

namespace quimbly {

struct Context;

/// The user's groups: in the cloud as `Zezavezod` rows, here as `tgGroups`.
class Groups {
public:
    using Handler = std::function<void(bool succeeded)>;

    explicit Groups(Context& app) : app_(app) {}

    /// Makes `ids` the user's groups and fetches them; `tgGroups` is replaced when the answer comes.
    /// `done`, if given, follows in any case.
    void doGetGroups(std::vector<std::string> ids, std::function<void()> done = {});
    /// Null for a group that is not among `tgGroups`.
    const GroupEntry* find(const std::string& groupId) const;

    /// Accepts an invitation and tells the members. Nothing changes unless the cloud agrees.
    void join(const std::string& groupId, Handler done);
    /// Leaves a group or refuses its invitation, and deletes its activity and veskmails.
    void leave(const std::string& groupId);

    /// Creates the group `tgnamevalue` and invites `tmgList`, unless that is under way already. Ends by
    /// setting `tgDoneCreating` and, if it succeeded, `tgCreated`.
    void CreateGroup();
    /// The invitations go out only when the cloud has noted them.
    void invite(const GroupRef& group, const std::vector<ContactEntry>& people, Handler done);

    /// Opens the live screen to record a veskmail for every member; does nothing if none is known.
    void addPartforTMG(const GroupRef& group);

private:
    void doChangeGroup(const std::string& groupId, const char* action,
                       std::function<void(std::vector<GroupEntry>)> done);
    void adopt(const GroupEntry& group);
    void storeMembership();
    void sendInvitations(const GroupRef& group, const std::vector<GroupMember>& invited);

    Context& app_;
    /// While a creation is under way: the login for which it was started.
    std::weak_ptr<void> creating_;
};

}  // namespace quimbly
