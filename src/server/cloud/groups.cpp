#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"
#include "server/cloud/groups.h"
#include "server/cloud/reply_in_pieces.h"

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

/// Members and invitees together: far more than any real group has, and few enough that a change, which
/// writes the group's row anew, takes a moment.
constexpr size_t kMostPeople = 1000;

/// Where a user stands in a group, which the table of people tells without reading the group's row. In
/// ascending order.
enum class Standing { Outside, Invited, Member };

Standing standingIn(Database& db, const std::string& groupId, const std::string& userId) {
    Query found(db, "SELECT member FROM group_people WHERE group_id = ? AND user = ?", groupId, userId);
    if (!found.next()) return Standing::Outside;
    return found.number(0) ? Standing::Member : Standing::Invited;
}

bool holds(const std::vector<GroupMember>& people, const std::string& uid) {
    return std::ranges::find(people, uid, &GroupMember::uid) != people.end();
}

void takeOut(std::vector<GroupMember>& people, const std::string& uid) {
    std::erase_if(people, [&uid](const GroupMember& person) { return person.uid == uid; });
}

/// A text that a group keeps, which may be no longer than a profile's.
std::string keptText(const Json& object, std::string_view name) {
    std::string text = textOf(object, name);
    if (text.size() > kLongestText) refuse(CloudError::WrongType, fmt::format("Invalid value for {}.", name));
    return text;
}

/// A phone may know a newer name than the user's row has, but the ids are never the phone's to say.
GroupMember memberFor(const User& user, const std::string& name) {
    return {user.id, user.tag(), name.empty() ? textOf(user.profile, "uFullName") : name, user.loginType()};
}

/// The user with this id as an invitee, reading no more of their row than that takes; none when nobody has
/// the id.
std::optional<GroupMember> inviteeWith(Database& db, const std::string& uid, const std::string& name) {
    Query found(db, R"sql(
        SELECT social_id, CASE WHEN ?2 = '' THEN json_extract(profile, '$.uFullName') END
        FROM users WHERE id = ?1)sql",
                uid, name);
    if (!found.next()) return std::nullopt;
    const User user{.id = uid, .socialId = found.text(0), .profile = {{"uFullName", found.text(1)}}};
    return memberFor(user, name);
}

std::optional<Group> load(Database& db, const std::string& id) {
    Query found(db, "SELECT row FROM groups WHERE id = ?", id);
    if (!found.next()) return std::nullopt;
    return Json::parse(found.text(0)).get<Group>();
}

/// Writes the table of people anew from the row, so that the two cannot disagree.
void save(Database& db, const Group& group) {
    Query(db, "DELETE FROM group_people WHERE group_id = ?", group.objectId).run();
    if (group.gUsers.empty() && group.gReqUsers.empty()) {
        Query(db, "DELETE FROM groups WHERE id = ?", group.objectId).run();
        return;
    }
    const std::string row = Json(group).dump();
    Query(db, "REPLACE INTO groups VALUES (?, ?)", group.objectId, row).run();
    Query(db, R"sql(
        INSERT OR IGNORE INTO group_people
        SELECT ?1, json_extract(person.value, '$.uid'), 1 FROM json_each(?2, '$.gUsers') AS person
        UNION ALL
        SELECT ?1, json_extract(person.value, '$.uid'), 0 FROM json_each(?2, '$.gReqUsers') AS person)sql",
          group.objectId, row)
        .run();
}

/// Only people who exist are invited: a made-up id would only make the group longer to read.
void invite(Database& db, Group& group, const Json& people) {
    if (people.is_array() && people.size() > kMostPeople)
        refuse(CloudError::FunctionFailed, "Too many at once.");
    for (const Json& person : people) {
        const std::string uid = textOf(person, "uid");
        if (uid.empty() || holds(group.gUsers, uid) || holds(group.gReqUsers, uid)) continue;
        // Before the look-up, so that a full group costs no more.
        if (group.gUsers.size() + group.gReqUsers.size() >= kMostPeople)
            refuse(CloudError::FunctionFailed, "The group is full.");
        auto invitee = inviteeWith(db, uid, keptText(person, "name"));
        if (invitee) group.gReqUsers.push_back(std::move(*invitee));
    }
}

Response createGroup(UserRequest& request) {
    const Json& sent = request.body();
    const User& owner = request.caller;
    if (textOf(sent, "oObjId") != owner.id) refuse(CloudError::Forbidden, "A group is created by its owner.");
    std::string ownName;
    for (const Json& member : memberOf(sent, "gUsers")) {
        if (textOf(member, "uid") != owner.id) refuse(CloudError::Forbidden, "Others join by invitation.");
        ownName = keptText(member, "name");
    }

    const Json created = request.newRow();
    Group group{
        .objectId = textOf(created, "objectId"),
        .createdAt = textOf(created, "createdAt"),
        .gName = keptText(sent, "gName"),
        .oObjId = owner.id,
        .oFbId = owner.tag(),
        .oFirstName = keptText(sent, "oFirstName"),
        .oLastName = keptText(sent, "oLastName"),
        .oLType = owner.loginType(),
        .gUsers = {memberFor(owner, ownName)},
    };
    invite(request.db, group, memberOf(sent, "gReqUsers"));
    save(request.db, group);
    return jsonResponse(created, 201);
}

/// The groups of one reply, in the order asked, and how far the reading of them has got. Once the reply
/// has begun, only the disk thread touches it.
struct GroupsReading {
    std::string caller;
    std::vector<std::string> ids;
    size_t next = 0;
    size_t rows = 0;
    size_t written = 0;  ///< of the reply
    bool ended = false;

    /// The next groups, until they reach `most` bytes, with the end of the reply after the last. A group that
    /// the caller has left meanwhile is left out, and so are those past what a phone takes. Empty once the
    /// reply has ended.
    std::string readOn(Database& db, size_t most) {
        std::string piece = written == 0 ? std::string(kReplyStart) : "";
        while (!ended && next < ids.size() && piece.size() < most) {
            Query found(db, R"sql(
                SELECT groups.row FROM groups JOIN group_people ON group_id = groups.id AND user = ? AND member
                WHERE groups.id = ?)sql",
                        caller, ids[next++]);
            if (!found.next()) continue;
            const size_t before = piece.size();
            if (rows > 0) piece += ',';
            found.appendText(0, piece);
            if (written + piece.size() + kReplyEnd.size() > kLargestReply) {
                piece.resize(before);
                next = ids.size();
                break;
            }
            ++rows;
        }
        if (!ended && next == ids.size()) {
            piece += kReplyEnd;
            ended = true;
        }
        written += piece.size();
        return piece;
    }
};

/// One statement finds the groups for however many ids are asked, and a group is read only for its
/// members. Each goes into the reply as it is stored, in the order asked, as long as the reply stays within
/// what a phone takes.
Response getgroups(UserRequest& request) {
    const Json& ids = memberOf(request.body(), "uGroups");
    const auto reading = std::make_shared<GroupsReading>(GroupsReading{.caller = request.caller.id});
    if (ids.is_array()) {
        Query found(request.db, R"sql(
            SELECT asked.id
            FROM (SELECT value AS id, min(key) AS place FROM json_each(?1) WHERE type = 'text' GROUP BY value)
                AS asked
            JOIN group_people ON group_id = asked.id AND user = ?2 AND member
            ORDER BY asked.place)sql",
                    ids.dump(), request.caller.id);
        while (found.next()) reading->ids.push_back(found.text(0));
    }
    return replyInPieces(request.context.store, request.db, reading);
}

Json join(UserRequest& request, Group group, const std::string& name) {
    const std::string& uid = request.caller.id;
    if (!holds(group.gUsers, uid)) {
        takeOut(group.gReqUsers, uid);
        group.gUsers.push_back(memberFor(request.caller, name));
        save(request.db, group);
    }
    return Json::array({group});
}

/// Also turns down an invitation.
void leave(UserRequest& request, Group group) {
    takeOut(group.gUsers, request.caller.id);
    takeOut(group.gReqUsers, request.caller.id);
    save(request.db, group);
}

/// The group, when the caller is one of the people who may see it as `wanted`; else none, unread.
std::optional<Group> loadFor(UserRequest& request, const std::string& id, Standing wanted) {
    if (standingIn(request.db, id, request.caller.id) < wanted) return std::nullopt;
    return load(request.db, id);
}

Json changegroup(UserRequest& request, const Json& parameters) {
    const std::string id = textOf(parameters, "uGrId");
    const std::string action = textOf(parameters, "action");
    if (action == "ADD") {
        auto group = loadFor(request, id, Standing::Invited);
        if (!group) refuse(CloudError::FunctionFailed, "You are not invited.");
        return join(request, std::move(*group), keptText(parameters, "uName"));
    }
    if (action != "DEL") refuse(CloudError::FunctionFailed, "Unknown action.");
    if (auto group = loadFor(request, id, Standing::Invited)) leave(request, std::move(*group));
    return Json::array();
}

Json tgaddrequested(UserRequest& request, const Json& parameters) {
    auto group = loadFor(request, textOf(parameters, "tgId"), Standing::Member);
    if (!group) refuse(CloudError::FunctionFailed, "You are not a member.");
    invite(request.db, *group, memberOf(parameters, "tReq"));
    save(request.db, *group);
    return "OK";
}

}  // namespace

std::optional<std::string> groupNameFor(Database& db, const std::string& groupId, const std::string& userId) {
    if (standingIn(db, groupId, userId) != Standing::Member) return std::nullopt;
    Query found(db, "SELECT json_extract(row, '$.gName') FROM groups WHERE id = ?", groupId);
    if (!found.next()) return std::nullopt;
    return found.text(0);
}

void addGroups(CloudApi& api) {
    api.signedIn("POST", "/classes/Zezavezod", createGroup);
    api.signedIn("POST", "/functions/getgroups", getgroups);
    api.function("changegroup", changegroup);
    api.function("tgaddrequested", tgaddrequested);
}

}  // namespace quimbly::server
