/*
 * Fetches, joins, leaves and creates the user's groups, and invites people to them. Two lists in
 * the state belong together, the ids in tguGroups and the entries in tgGroups; adopt and leave
 * change both and then send the ids to the user's row in the cloud. The group's own record is
 * changed by a separate request, and push messages go out once its reply is in.
 */
#include "core/fbhandling/groups.h"

#include "core/context.h"
#include "core/records/record_json.h"
#include "engine/util/json.h"

namespace quimbly {
namespace {

/// As many as a user's row names, which is as many as a record reads.
constexpr size_t kMostGroups = 1000;

std::string nameOf(const Identity& me) {
    return me.fb_first_name + " " + me.fb_last_name;
}

std::vector<GroupMember> membersFrom(const std::vector<ContactEntry>& people, const Identity& except) {
    std::vector<GroupMember> members;
    for (const ContactEntry& row : people) {
        if (row.id != except.user_id) members.push_back(GroupMember::of(row.person()));
    }
    return members;
}

// Puts another name in the place of the first name: sendInvitations passes the inviter's, join the
// member's own.
Person addressedAs(const GroupMember& member, std::string name) {
    Person person = member.person();
    person.first = std::move(name);
    return person;
}

}  // namespace

void Groups::doGetGroups(std::vector<std::string> ids, std::function<void()> done) {
    GroupState& groups = app_.state.groups;
    groups.tguGroups = std::move(ids);
    // With no ids to ask for, done runs before this method returns.
    if (groups.tguGroups.empty()) return done ? done() : void();
    // Keeps a copy of the ids as sent: if a and b were asked for and c is joined meanwhile, the
    // lists differ and the reply is dropped, though done still runs.
    app_.cloud.run("getgroups", {{"uGroups", groups.tguGroups}},
                   app_.user.guard([&groups, asked = groups.tguGroups, done](const CloudReply& reply) {
                       // An answer from before a join or a leave would undo it.
                       if (reply.ok() && asked == groups.tguGroups)
                           groups.tgGroups = listFromJson<GroupEntry>(reply.result(), kMostGroups);
                       if (done) done();
                   }));
}

// The pointer is good until tgGroups next changes, so look the group up again after a join, a
// leave or a fetch.
const GroupEntry* Groups::find(const std::string& groupId) const {
    const auto& tgGroups = app_.state.groups.tgGroups;
    const auto found = std::ranges::find(tgGroups, groupId, &GroupEntry::id);
    return found == tgGroups.end() ? nullptr : &*found;
}

void Groups::join(const std::string& groupId, Handler done) {
    // An empty list in the reply is reported as false. Here done is called untested, so it has to
    // be a real handler.
    doChangeGroup(groupId, "ADD", [this, done = std::move(done)](const std::vector<GroupEntry>& joined) {
        for (const GroupEntry& group : joined) {
            adopt(group);
            for (const GroupMember& member : group.gUsers) {
                app_.pushSender.sendPN({.type = PushType::Joined,
                                        .to = addressedAs(member, member.name),
                                        .text = nameOf(app_.state.me) + " (" + group.name + ")!",
                                        .group = group.ref()});
            }
        }
        done(!joined.empty());
    });
}

void Groups::leave(const std::string& groupId) {
    GroupState& groups = app_.state.groups;
    // The group goes from the phone without waiting for the server. The id must not be a reference
    // into these lists, because this erase would change or destroy the string that the later steps
    // compare.
    std::erase(groups.tguGroups, groupId);
    std::erase_if(groups.tgGroups, [&](const GroupEntry& group) { return group.id == groupId; });
    app_.recentLists.removeActivity([&](const GroupRecentEntry& entry) { return entry.id == groupId; });
    storeMembership();
    doChangeGroup(groupId, "DEL", [](const auto&) {});
}

void Groups::CreateGroup() {
    // While the token lives, a second call makes no second group. The reply resets it, also after
    // a failure, so another try is possible.
    if (!creating_.expired()) return;
    creating_ = app_.user.token();

    const Identity& me = app_.state.me;
    GroupState& groups = app_.state.groups;
    GroupEntry group{.name = groups.tgnamevalue,
                     .oObjId = me.user_id,
                     .oFbId = me.fb_user_id,
                     .oFirstName = me.fb_first_name,
                     .oLastName = me.fb_last_name,
                     .oLType = me.ltype,
                     .gUsers = {GroupMember::of(me.person())},
                     .gReqUsers = membersFrom(groups.tmgList, me)};
    Json row = toJson(group);
    // The group has no id yet. The reply brings it, and adopt and the invitations need it, so they
    // wait until then.
    row.erase("objectId");
    app_.cloud.createObject("Zezavezod", row,
                            app_.user.guard([this, &groups, group](const CloudReply& reply) mutable {
                                creating_.reset();
                                // Tells that the attempt has ended, not that it worked; tgCreated
                                // changes only on success.
                                groups.tgDoneCreating = true;
                                group.id = boundedId(member(reply.body, "objectId"));
                                if (group.id.empty()) return;
                                groups.tgCreated = group;
                                adopt(group);
                                sendInvitations(group.ref(), group.gReqUsers);
                            }));
}

void Groups::invite(const GroupRef& group, const std::vector<ContactEntry>& people, Handler done) {
    // Made once, so that the people stored as requested are the same ones who get the message.
    const std::vector<GroupMember> tReq = membersFrom(people, app_.state.me);
    app_.cloud.run("tgaddrequested", {{"tReq", listToJson(tReq)}, {"tgId", group.id}},
                   app_.user.guard([this, group, tReq, done = std::move(done)](const CloudReply& reply) {
                       if (reply.ok()) sendInvitations(group, tReq);
                       done(reply.ok());
                   }));
}

void Groups::addPartforTMG(const GroupRef& group) {
    auto& tmgList = app_.state.groups.tmgList;
    tmgList.clear();
    if (const GroupEntry* known = find(group.id)) {
        for (const GroupMember& member : known->gUsers) {
            tmgList.push_back(ContactEntry::of(member.person(), Relation::GroupMember));
        }
    }
    // A group that is not among the loaded entries leaves the list empty, and then nothing is
    // handed off.
    if (!tmgList.empty()) app_.handoffs.recordForSeveral(group);
}

// The groups in the reply go to done: join reads them to learn what it joined, while leave ignores
// them, having changed its lists already.
void Groups::doChangeGroup(const std::string& groupId, const char* action,
                           std::function<void(std::vector<GroupEntry>)> done) {
    const Identity& me = app_.state.me;
    app_.cloud.run("changegroup",
                   {{"uGrId", groupId},
                    {"uObjId", me.user_id},
                    {"uFbId", me.fb_user_id},
                    {"uName", me.fb_full_name},
                    {"uLType", toCode(me.ltype)},
                    {"action", action}},
                   app_.user.guard([done = std::move(done)](const CloudReply& reply) {
                       done(listFromJson<GroupEntry>(reply.result(), kMostGroups));
                   }));
}

void Groups::adopt(const GroupEntry& group) {
    GroupState& groups = app_.state.groups;
    // Removed before it is added, so a repeat replaces the old entry instead of doubling it: with
    // ids a, b, c, adopting a gives b, c, a.
    std::erase(groups.tguGroups, group.id);
    std::erase_if(groups.tgGroups, [&](const GroupEntry& known) { return known.id == group.id; });
    groups.tguGroups.push_back(group.id);
    groups.tgGroups.push_back(group);
    storeMembership();
}

// Sends the complete list of ids, so tguGroups must be up to date before the call.
void Groups::storeMembership() {
    app_.cloud.updateUser(app_.state.me.user_id, {{"uGroups", app_.state.groups.tguGroups}});
}

void Groups::sendInvitations(const GroupRef& group, const std::vector<GroupMember>& invited) {
    const std::string inviter = nameOf(app_.state.me);
    for (const GroupMember& member : invited) {
        // For Hikers and the inviter Ann Lee, the text reads "Hikers (Ann Lee)?".
        app_.pushSender.sendPN({.type = PushType::Invitation,
                                .to = addressedAs(member, inviter),
                                .text = group.name + " (" + inviter + ")?",
                                .group = group});
    }
}

}  // namespace quimbly
