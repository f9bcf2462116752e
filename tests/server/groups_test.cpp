#include "backend_fixture.h"

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

namespace quimbly::server {
namespace {

class CloudGroups : public BackendFixture {
protected:
    static Json people(std::initializer_list<Account> accounts) {
        Json list = Json::array();
        for (const Account& one : accounts)
            list.push_back({{"uid", one.id}, {"fbid", "0"}, {"name", "N"}, {"ltype", "E"}});
        return list;
    }

    Answer create(const Account& caller, const Json& members) {
        return cloud(
            "POST", "/classes/Zezavezod",
            {{"gName", "Club"}, {"oObjId", owner_.id}, {"gUsers", members}, {"gReqUsers", people({guest_})}},
            caller);
    }

    Answer change(const Account& caller, const char* action) {
        return cloud("POST", "/functions/changegroup",
                     {{"uGrId", group_}, {"uObjId", guest_.id}, {"action", action}}, caller);
    }

    Answer invite(const Account& caller, const Json& invitees) {
        return cloud("POST", "/functions/tgaddrequested", {{"tgId", group_}, {"tReq", invitees}}, caller);
    }

    Json seenBy(const Account& caller) {
        return run(caller, "getgroups", {{"uGroups", {group_, "unknown", group_, 7}}});
    }

    /// Works on the stored data while the server is stopped, as an older server or a broken disk would leave
    /// it.
    void meddle(const char* sql) {
        backend_.reset();
        takeOutNewestVersion();
        SQLite::Database(folder_ / "data" / "quimbly.sqlite", SQLite::OPEN_READWRITE).exec(sql);
        restart();
    }

    const Account owner_ = signUp("owner"), guest_ = socialAccount("1002"), stranger_ = signUp("stranger");
    const std::string group_ = create(owner_, people({owner_})).json()["objectId"];
};

TEST_F(CloudGroups, AnInvitedUserJoinsInvitesAndLeaves) {
    EXPECT_THAT(seenBy(guest_), IsEmpty());
    change(guest_, "ADD");
    const Json joined = change(guest_, "ADD").json()["result"];
    EXPECT_THAT(column(joined, "gName"), ElementsAre("Club"));
    EXPECT_THAT(column(joined[0]["gUsers"], "fbid"), ElementsAre(owner_.id, "1002"));
    EXPECT_THAT(joined[0]["gReqUsers"], IsEmpty());
    EXPECT_EQ(seenBy(guest_), joined);

    invite(guest_, people({stranger_, stranger_, owner_}));
    change(guest_, "DEL");
    EXPECT_THAT(seenBy(guest_), IsEmpty());
    EXPECT_THAT(column(seenBy(owner_)[0]["gUsers"], "uid"), ElementsAre(owner_.id));
    EXPECT_THAT(column(seenBy(owner_)[0]["gReqUsers"], "uid"), ElementsAre(stranger_.id));
}

TEST_F(CloudGroups, ARefusedInvitationIsGone) {
    EXPECT_EQ(change(guest_, "DEL").status, 200);
    EXPECT_THAT(seenBy(owner_)[0]["gReqUsers"], IsEmpty());
    EXPECT_EQ(change(guest_, "ADD").error(), "400/141");
}

TEST_F(CloudGroups, OutsidersChangeNothing) {
    const Json before = seenBy(owner_);
    EXPECT_EQ(change(stranger_, "ADD").error(), "400/141");
    change(stranger_, "DEL");
    EXPECT_EQ(invite(stranger_, people({stranger_})).error(), "400/141");
    EXPECT_EQ(invite(guest_, people({stranger_})).error(), "400/141");
    EXPECT_EQ(create(stranger_, people({stranger_})).error(), "400/119");
    EXPECT_EQ(create(owner_, people({owner_, stranger_})).error(), "400/119");
    EXPECT_THAT(seenBy(stranger_), IsEmpty());
    EXPECT_EQ(seenBy(owner_), before);
}

TEST_F(CloudGroups, OnlyPeopleWhoExistAreInvitedAndAGroupStopsAtAThousand) {
    const Json madeUp = {{{"uid", "madeup0001"}, {"fbid", "0"}, {"name", "N"}, {"ltype", "E"}}};
    EXPECT_EQ(invite(owner_, madeUp).status, 200);
    Json someone = people({stranger_});
    someone.push_back(madeUp[0]);
    EXPECT_EQ(invite(owner_, someone).status, 200);
    EXPECT_THAT(column(seenBy(owner_)[0]["gReqUsers"], "uid"), ElementsAre(guest_.id, stranger_.id));

    // Three are in it; 997 more fill it. Each signs up from an address of their own.
    Json invitees = Json::array();
    for (int n = 0; n < 997; ++n) {
        peer_ = fmt::format("198.18.{}.{}", n / 250, n % 250 + 1);
        invitees.push_back(people({signUp(fmt::format("filler{}", n))})[0]);
    }
    EXPECT_EQ(invite(owner_, invitees).status, 200);
    EXPECT_EQ(seenBy(owner_)[0]["gReqUsers"].size(), 999);
    const Account late = signUp("late");
    EXPECT_EQ(invite(owner_, people({late})).error(), "400/141");
    // Someone who leaves makes room for one more.
    change(stranger_, "DEL");
    EXPECT_EQ(invite(owner_, people({late})).status, 200);
}

TEST_F(CloudGroups, TextsOfAGroupAreNoLongerThanAProfiles) {
    const std::string longest(254, 'x'), tooLong(255, 'x');
    EXPECT_EQ(invite(owner_, {{{"uid", stranger_.id}, {"name", tooLong}}}).error(), "400/111");
    EXPECT_EQ(cloud("POST", "/functions/changegroup",
                    {{"uGrId", group_}, {"action", "ADD"}, {"uName", tooLong}}, guest_)
                  .error(),
              "400/111");
    for (const char* field : {"gName", "oFirstName", "oLastName"}) {
        Json group = {{"oObjId", owner_.id}, {"gUsers", people({owner_})}, {field, tooLong}};
        EXPECT_EQ(cloud("POST", "/classes/Zezavezod", group, owner_).error(), "400/111") << field;
        group[field] = longest;
        EXPECT_EQ(cloud("POST", "/classes/Zezavezod", group, owner_).status, 201) << field;
    }
    EXPECT_EQ(invite(owner_, {{{"uid", stranger_.id}, {"name", longest}}}).status, 200);
    EXPECT_THAT(column(seenBy(owner_)[0]["gReqUsers"], "name"), ElementsAre("N", longest));
}

TEST_F(CloudGroups, AGroupIsReadOnlyForItsPeople) {
    meddle("UPDATE groups SET row = 'not a group'");
    EXPECT_THAT(seenBy(stranger_), IsEmpty());
    EXPECT_EQ(invite(stranger_, people({stranger_})).error(), "400/141");
    EXPECT_EQ(change(stranger_, "ADD").error(), "400/141");
    EXPECT_EQ(change(stranger_, "DEL").status, 200);
    const Json row = {{"userObjId", owner_.id},
                      {"fbUser", owner_.id},
                      {"fromObjId", stranger_.id},
                      {"message", group_ + "###Club"},
                      {"tmhandled", "TM"}};
    EXPECT_EQ(cloud("POST", "/classes/RecentVesk", row, stranger_).error(), "400/119");
}

TEST_F(CloudGroups, AnOlderServersGroupsLoseTheInviteesWhoDoNotExist) {
    invite(owner_, people({stranger_}));
    meddle(R"sql(
        DROP TABLE group_people;
        UPDATE groups SET row = json_insert(row, '$.gReqUsers[#]', json('{"uid":"madeup0001","name":"N"}'));
        PRAGMA user_version = 3;)sql");
    EXPECT_THAT(column(seenBy(owner_)[0]["gReqUsers"], "uid"), ElementsAre(guest_.id, stranger_.id));
    EXPECT_THAT(seenBy(guest_), IsEmpty());
    change(guest_, "ADD");
    EXPECT_THAT(column(seenBy(guest_)[0]["gUsers"], "uid"), ElementsAre(owner_.id, guest_.id));
}

}  // namespace
}  // namespace quimbly::server
