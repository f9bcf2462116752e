#include "cloud/cloud_test.h"

namespace quimbly::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

Json entryFor(const User& user) {
    return {{"uid", user.id},
            {"fbid", user.tag},
            {"name", "Somebody"},
            {"ltype", user.tag == user.id ? "E" : "F"}};
}

Json entriesFor(const std::vector<User*>& users) {
    Json entries = Json::array();
    for (const User* user : users) entries.push_back(entryFor(*user));
    return entries;
}

Json groupOf(User& owner, const std::vector<User*>& invited) {
    return {{"gName", "Choir"},
            {"gLType", "G"},
            {"oObjId", owner.id},
            {"oFbId", owner.tag},
            {"oLType", "E"},
            {"oFirstName", "Ann"},
            {"oLastName", "Smith"},
            {"gUsers", entriesFor({&owner})},
            {"gReqUsers", entriesFor(invited)}};
}

class CloudGroups : public CloudTest {
protected:
    std::string found(const Json& group) { return id_ = ann_.create("Zezavezod", group).body.at("objectId"); }
    Json seenBy(User& user) { return user.resultOf("getgroups", {{"uGroups", Json::array({id_})}}); }
    std::vector<std::string> people(const char* list) { return column(seenBy(ann_).at(0).at(list), "uid"); }

    /// Always in the owner's name, which must count for nothing.
    Json request(const char* action) const {
        return {{"uGrId", id_},        {"uObjId", ann_.id}, {"uFbId", ann_.tag},
                {"uName", "Somebody"}, {"uLType", "E"},     {"action", action}};
    }
    Answer change(User& user, const char* action) { return user.run("changegroup", request(action)); }
    int invite(User& user, const std::vector<User*>& invited) {
        return user.run("tgaddrequested", {{"tgId", id_}, {"tReq", entriesFor(invited)}}).code;
    }

    User& ann_ = newUser();
    User& bob_ = newUser();
    User& carmen_ = socialUser("1003");
    std::string id_;
};

TEST_F(CloudGroups, MembersReadTheirGroupsInTheOrderAsked) {
    const Json group = groupOf(ann_, {&carmen_, &bob_});
    const std::string first = found(group), second = found(groupOf(ann_, {}));
    const Json groups = ann_.resultOf("getgroups", {{"uGroups", {second, "unknown", first, second}}});
    ASSERT_THAT(column(groups, "objectId"), ElementsAre(second, first));
    EXPECT_TRUE(holds(groups[1], group));
}

// Far more than one piece of a reply, which may then come as it is read.
TEST_F(CloudGroups, AMemberOfManyGroupsGetsThemAllInTheOrderAsked) {
    Json group = groupOf(ann_, {&bob_});
    group["gName"] = std::string(250, 'g');
    std::vector<std::string> ids;
    for (int n = 0; n < 200; ++n) ids.push_back(found(group));
    std::ranges::reverse(ids);
    const Json groups = ann_.resultOf("getgroups", {{"uGroups", ids}});
    EXPECT_EQ(column(groups, "objectId"), ids);
    EXPECT_EQ(groups.at(199).at("gName"), group["gName"]);
}

TEST_F(CloudGroups, AGroupIsCreatedByItsOwnerAlone) {
    EXPECT_EQ(bob_.create("Zezavezod", groupOf(ann_, {})).code, kForbidden);
    Json group = groupOf(ann_, {&carmen_});
    group["gUsers"].push_back(entryFor(bob_));
    EXPECT_EQ(ann_.create("Zezavezod", group).code, kForbidden);

    group["gUsers"].erase(1);
    group["oFbId"] = group["gUsers"][0]["fbid"] = group["gReqUsers"][0]["fbid"] = bob_.tag;
    found(group);
    EXPECT_TRUE(holds(seenBy(ann_).at(0), groupOf(ann_, {&carmen_})));
}

TEST_F(CloudGroups, OnlyTheInvitedJoinAndOnlyMembersReadOrInvite) {
    found(groupOf(ann_, {&carmen_}));
    for (User* outsider : {&bob_, &carmen_}) {
        EXPECT_THAT(seenBy(*outsider), IsEmpty());
        EXPECT_EQ(invite(*outsider, {&bob_}), kRefused);
    }
    EXPECT_EQ(change(bob_, "ADD").code, kRefused);
    EXPECT_EQ(change(carmen_, "OWN").code, kRefused);

    const Json joined = change(carmen_, "ADD").body.at("result");
    EXPECT_EQ(joined.at(0).at("gUsers"), entriesFor({&ann_, &carmen_}));
    EXPECT_EQ(seenBy(carmen_), joined);
    EXPECT_EQ(change(carmen_, "ADD").body.at("result"), joined);

    EXPECT_EQ(invite(carmen_, {&bob_, &ann_, &bob_}), kOk);
    EXPECT_THAT(people("gReqUsers"), ElementsAre(bob_.id));
}

TEST_F(CloudGroups, PeopleLeaveAndTurnInvitationsDown) {
    found(groupOf(ann_, {&bob_, &carmen_}));
    change(bob_, "ADD");
    for (User* user : {&bob_, &carmen_}) {
        EXPECT_EQ(change(*user, "DEL").code, kOk);
        EXPECT_THAT(seenBy(*user), IsEmpty());
        EXPECT_EQ(change(*user, "ADD").code, kRefused);
    }
    EXPECT_THAT(people("gUsers"), ElementsAre(ann_.id));
    EXPECT_THAT(people("gReqUsers"), IsEmpty());

    // The second time the group is no more.
    EXPECT_EQ(change(ann_, "DEL").code, kOk);
    EXPECT_EQ(change(ann_, "DEL").code, kOk);
    EXPECT_THAT(seenBy(ann_), IsEmpty());
}

TEST_F(CloudGroups, OnlyPeopleWhoExistAreInvited) {
    const Json madeUp = {{"uid", "m" + freshWord()}, {"fbid", "0"}, {"name", "Nobody"}, {"ltype", "E"}};
    Json group = groupOf(ann_, {&bob_});
    group["gReqUsers"].push_back(madeUp);
    found(group);
    Json invitees = entriesFor({&carmen_});
    invitees.push_back(madeUp);
    EXPECT_EQ(ann_.run("tgaddrequested", {{"tgId", id_}, {"tReq", invitees}}).code, kOk);
    EXPECT_THAT(people("gReqUsers"), ElementsAre(bob_.id, carmen_.id));

    // No real group takes that many at once.
    const Json crowd(std::vector<Json>(1001, madeUp));
    EXPECT_EQ(ann_.run("tgaddrequested", {{"tgId", id_}, {"tReq", crowd}}).code, kRefused);
}

TEST_F(CloudGroups, ItsTextsAreNoLongerThanAProfilesTexts) {
    const std::string tooLong(255, 'x');
    for (const char* field : {"gName", "oFirstName", "oLastName"}) {
        Json group = groupOf(ann_, {});
        group[field] = tooLong;
        EXPECT_EQ(ann_.create("Zezavezod", group).code, kWrongType) << field;
    }
    Json group = groupOf(ann_, {&bob_});
    group["gUsers"][0]["name"] = tooLong;
    EXPECT_EQ(ann_.create("Zezavezod", group).code, kWrongType);

    found(groupOf(ann_, {&bob_}));
    Json invitee = entryFor(carmen_);
    invitee["name"] = tooLong;
    EXPECT_EQ(ann_.run("tgaddrequested", {{"tgId", id_}, {"tReq", {invitee}}}).code, kWrongType);
    Json joining = request("ADD");
    joining["uName"] = tooLong;
    EXPECT_EQ(bob_.run("changegroup", joining).code, kWrongType);
    EXPECT_THAT(people("gUsers"), ElementsAre(ann_.id));
    EXPECT_THAT(people("gReqUsers"), ElementsAre(bob_.id));
}

TEST_F(CloudGroups, JoinsAtTheSameMomentAllCount) {
    const std::vector<User*> invited = {&bob_, &carmen_, &socialUser("1001"), &socialUser("1002"),
                                        &socialUser("1004")};
    found(groupOf(ann_, invited));
    std::vector<std::string> members = {ann_.id};
    for (User* user : invited) {
        user->cloud.run("changegroup", request("ADD"),
                        [&, user](const auto&) { members.push_back(user->id); });
    }
    waitUntil([&] { return members.size() > invited.size(); });
    EXPECT_THAT(people("gUsers"), UnorderedElementsAreArray(members));
}

}  // namespace
}  // namespace quimbly::test
