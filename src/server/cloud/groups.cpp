#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"
#include "server/cloud/groups.h"

namespace quimbly::server {
namespace {

struct GroupMember {
    std::string uid, fbid, name, ltype;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(GroupMember, uid, fbid, name, ltype)

struct Group {
    std::string objectId, createdAt, gName;
    std::string oObjId, oFbId, oFirstName, oLastName, oLType;
    std::vector<GroupMember> gUsers, gReqUsers;
    std::string gLType = "G";
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Group, objectId, createdAt, gName, oObjId, oFbId, oFirstName, oLastName,
                                   oLType, gUsers, gReqUsers, gLType)

bool holds(const std::vector<GroupMember>& people, const std::string& uid) {
    return std::ranges::find(people, uid, &GroupMember::uid) != people.end();
}

void takeOut(std::vector<GroupMember>& people, const std::string& uid) {
    std::erase_if(people, [&uid](const GroupMember& person) { return person.uid == uid; });
}

/// A phone may know a newer name than the user's row has, but the ids are never the phone's to say.
GroupMember memberFor(const User& user, const std::string& name) {
    return {user.id, user.tag(), name.empty() ? textOf(user.profile, "uFullName") : name, user.loginType()};
}

std::optional<Group> load(Database& db, const std::string& id) {
    Query found(db, "SELECT row FROM groups WHERE id = ?", id);
    if (!found.next()) return std::nullopt;
    return Json::parse(found.text(0)).get<Group>();
}

void save(Database& db, const Group& group) {
    if (group.gUsers.empty() && group.gReqUsers.empty()) {
        Query(db, "DELETE FROM groups WHERE id = ?", group.objectId).run();
    } else {
        Query(db, "REPLACE INTO groups VALUES (?, ?)", group.objectId, Json(group).dump()).run();
    }
}

void invite(Database& db, Group& group, const Json& people) {
    for (const Json& person : people) {
        GroupMember invitee{textOf(person, "uid"), textOf(person, "fbid"), textOf(person, "name"),
                            textOf(person, "ltype")};
        if (invitee.uid.empty() || holds(group.gUsers, invitee.uid) || holds(group.gReqUsers, invitee.uid))
            continue;
        const auto user = Users(db).withId(invitee.uid);
        group.gReqUsers.push_back(user ? memberFor(*user, invitee.name) : invitee);
    }
}

Response createGroup(UserRequest& request) {
    const Json sent = request.body();
    const User& owner = request.caller;
    if (textOf(sent, "oObjId") != owner.id) refuse(CloudError::Forbidden, "A group is created by its owner.");
    std::string ownName;
    for (const Json& member : memberOf(sent, "gUsers")) {
        if (textOf(member, "uid") != owner.id) refuse(CloudError::Forbidden, "Others join by invitation.");
        ownName = textOf(member, "name");
    }

    const Json created = request.newRow();
    Group group{
        .objectId = textOf(created, "objectId"),
        .createdAt = textOf(created, "createdAt"),
        .gName = textOf(sent, "gName"),
        .oObjId = owner.id,
        .oFbId = owner.tag(),
        .oFirstName = textOf(sent, "oFirstName"),
        .oLastName = textOf(sent, "oLastName"),
        .oLType = owner.loginType(),
        .gUsers = {memberFor(owner, ownName)},
    };
    invite(request.db, group, memberOf(sent, "gReqUsers"));
    save(request.db, group);
    return jsonResponse(created, 201);
}

Json getgroups(UserRequest& request, const Json& parameters) {
    Json groups = Json::array();
    std::set<std::string> seen;
    for (const Json& id : memberOf(parameters, "uGroups")) {
        if (!id.is_string() || !seen.insert(id.get<std::string>()).second) continue;
        const auto group = load(request.db, id.get<std::string>());
        if (group && holds(group->gUsers, request.caller.id)) groups.push_back(*group);
    }
    return groups;
}

Json join(UserRequest& request, std::optional<Group> group, const std::string& name) {
    const std::string& uid = request.caller.id;
    if (!group || !holds(group->gUsers, uid)) {
        if (!group || !holds(group->gReqUsers, uid))
            refuse(CloudError::FunctionFailed, "You are not invited.");
        takeOut(group->gReqUsers, uid);
        group->gUsers.push_back(memberFor(request.caller, name));
        save(request.db, *group);
    }
    return Json::array({*group});
}

/// Also turns down an invitation.
Json leave(UserRequest& request, std::optional<Group> group) {
    if (group) {
        takeOut(group->gUsers, request.caller.id);
        takeOut(group->gReqUsers, request.caller.id);
        save(request.db, *group);
    }
    return Json::array();
}

Json changegroup(UserRequest& request, const Json& parameters) {
    auto group = load(request.db, textOf(parameters, "uGrId"));
    const std::string action = textOf(parameters, "action");
    if (action == "ADD") return join(request, std::move(group), textOf(parameters, "uName"));
    if (action == "DEL") return leave(request, std::move(group));
    refuse(CloudError::FunctionFailed, "Unknown action.");
}

Json tgaddrequested(UserRequest& request, const Json& parameters) {
    auto group = load(request.db, textOf(parameters, "tgId"));
    if (!group || !holds(group->gUsers, request.caller.id))
        refuse(CloudError::FunctionFailed, "You are not a member.");
    invite(request.db, *group, memberOf(parameters, "tReq"));
    save(request.db, *group);
    return "OK";
}

}  // namespace

std::optional<std::string> groupNameFor(Database& db, const std::string& groupId, const std::string& userId) {
    const auto group = load(db, groupId);
    if (!group || !holds(group->gUsers, userId)) return std::nullopt;
    return group->gName;
}

void addGroups(CloudApi& api) {
    api.signedIn("POST", "/classes/Zezavezod", createGroup);
    api.function("getgroups", getgroups);
    api.function("changegroup", changegroup);
    api.function("tgaddrequested", tgaddrequested);
}

}  // namespace quimbly::server
