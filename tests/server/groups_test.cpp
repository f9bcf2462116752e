/*
 * Drives the server's group calls and checks what members, invitees and outsiders get back. Before
 * a test body runs, the fixture signs up three accounts and makes one group, with owner_ as its
 * member and guest_ invited. Tests then join, leave, invite or create through small helpers that
 * return the server's answer, and read the outcome with the getgroups call. Some also edit the
 * stored rows with SQL while the server is stopped.
 */
#include "backend_fixture.h"

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

namespace quimbly::server {
namespace {

class CloudGroups : public BackendFixture {
protected:
    // The fbid is a placeholder: the server puts in its own value, as the first test shows by
    // reading back owner_.id where "0" was sent.
    static Json people(std::initializer_list<Account> accounts) {
        Json list = Json::array();
        for (const Account& one : accounts)
            list.push_back({{"uid", one.id}, {"fbid", "0"}, {"name", "N"}, {"ltype", "E"}});
        return list;
    }

    // oObjId names owner_ whoever calls, so a call by another account tries to make a group in
    // somebody else's name.
    Answer create(const Account& caller, const Json& members) {
        return cloud(
            "POST", "/classes/Zezavezod",
            {{"gName", "Club"}, {"oObjId", owner_.id}, {"gUsers", members}, {"gReqUsers", people({guest_})}},
            caller);
    }

    // uObjId names guest_ whoever calls, yet the server acts on the account behind the session: a
    // DEL from stranger_ leaves guest_ invited.
    Answer change(const Account& caller, const char* action) {
        return cloud("POST", "/functions/changegroup",
                     {{"uGrId", group_}, {"uObjId", guest_.id}, {"action", action}}, caller);
    }

    Answer invite(const Account& caller, const Json& invitees) {
        return cloud("POST", "/functions/tgaddrequested", {{"tgId", group_}, {"tReq", invitees}}, caller);
    }

    Json seenBy(const Account& caller) {
        // Asks for the group twice, along with an id that no group has and a number. The tests
        // expect one row at most, so repeats, unknown ids and values of the wrong type have to be
        // passed over without an error.
        return run(caller, "getgroups", {{"uGroups", {group_, "unknown", group_, 7}}});
    }

    /// People who sign up from an address each, named NAME0, NAME1, ...
    Json newPeople(const std::string& name, int count, const std::string& fullName = "N") {
        Json list = Json::array();
        for (int n = 0; n < count; ++n) {
            // Person 0 gets 0 and 1 as the last two parts, person 249 gets 0 and 250, person 250
            // gets 1 and 1. peer_ stays at the last address after the loop.
            peer_ = fmt::format("198.18.{}.{}", n / 250, n % 250 + 1);
            const Account account = signUp(fmt::format("{}{}", name, n));
            list.push_back({{"uid", account.id}, {"fbid", account.id}, {"name", fullName}, {"ltype", "E"}});
        }
        return list;
    }

    /// Works on the stored data while the server is stopped, as an older server or a broken disk would leave
    /// it.
    void meddle(const std::string& sql) {
        // The order matters: the backend is destroyed first, and the temporary connection closes
        // at the end of its statement, before the server starts again. Without OPEN_CREATE a wrong
        // path throws instead of making an empty database.
        backend_.reset();
        takeOutNewestVersion();
        SQLite::Database(folder_ / "data" / "quimbly.sqlite", SQLite::OPEN_READWRITE).exec(sql);
        restart();
    }

    // Members are built in the order they are declared, and making group_ needs owner_ and guest_
    // signed up, so it has to stay below them.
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

    // The repeated stranger_ is to be invited once and the member owner_ not at all. The
    // invitation outlasts the membership of guest_, who made it.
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
    // guest_ is invited but has not joined, and an invitee may not invite others yet.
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

    // Three are in it; 997 more fill it.
    EXPECT_EQ(invite(owner_, newPeople("filler", 997)).status, 200);
    // guest_, stranger_ and 997 fillers make 999 invitees. owner_ sits in gUsers and brings the
    // total to 1000, so invitees count towards the limit as members do.
    EXPECT_EQ(seenBy(owner_)[0]["gReqUsers"].size(), 999);
    const Account late = signUp("late");
    EXPECT_EQ(invite(owner_, people({late})).error(), "400/141");
    // Someone who leaves makes room for one more.
    change(stranger_, "DEL");
    EXPECT_EQ(invite(owner_, people({late})).status, 200);
}

TEST_F(CloudGroups, AMemberOfManyFullGroupsGetsThemInRepliesThatAPhoneTakes) {
    // With owner_ and guest_ these fill the group to 1000. In the 220 groups asked for below,
    // their names alone come to 998 * 254 * 220 bytes, about 55.8 million, and ids and field names
    // push a full reply past the bound of 67,108,864.
    const Json crowd = newPeople("member", 998, std::string(254, 'n'));
    ASSERT_EQ(invite(owner_, Json(crowd.begin(), crowd.begin() + 500)).status, 200);
    ASSERT_EQ(invite(owner_, Json(crowd.begin() + 500, crowd.end())).status, 200);
    // As if the owner had made it 220 times over, which takes a while.
    meddle(fmt::format(R"sql(
        WITH RECURSIVE copy (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < 219)
        INSERT INTO groups SELECT id || n, json_set(row, '$.objectId', id || n) FROM groups, copy WHERE id = '{0}';
        WITH RECURSIVE copy (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < 219)
        INSERT INTO group_people SELECT group_id || n, user, member FROM group_people, copy
        WHERE group_id = '{0}';)sql",
                       group_));
    // These ids match the SQL above: the recursion yields 1 to 219, and a copy's id is the
    // original's with that number at its end.
    std::vector<std::string> asked = {group_};
    for (int n = 1; n < 220; ++n) asked.push_back(group_ + std::to_string(n));
    const std::string reply = cloud("POST", "/functions/getgroups", {{"uGroups", asked}}, owner_).body;
    EXPECT_LE(reply.size(), 64u << 20);
    std::vector<std::string> got;
    const std::string_view key = R"("objectId":")";
    for (size_t at = reply.find(key); at != std::string::npos; at = reply.find(key, at)) {
        at += key.size();
        got.push_back(reply.substr(at, reply.find('"', at) - at));
    }
    // std::equal below takes its length from got alone, so got must be known to be the shorter
    // list before it runs.
    ASSERT_THAT(got, AllOf(SizeIs(Gt(100)), SizeIs(Lt(asked.size()))));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), asked.begin()));
    // The rest are there when asked for by themselves.
    const std::vector<std::string> rest(asked.begin() + static_cast<std::ptrdiff_t>(got.size()), asked.end());
    EXPECT_EQ(column(run(owner_, "getgroups", {{"uGroups", rest}}), "objectId"), rest);
}

TEST_F(CloudGroups, ManyGroupsAreReadAPieceAtATimeWhileOthersTakeTheirTurns) {
    std::vector<std::string> ids;
    for (int n = 0; n < 300; ++n) {
        ids.push_back(
            cloud("POST", "/classes/Zezavezod",
                  {{"gName", std::string(250, 'g')}, {"oObjId", owner_.id}, {"gUsers", people({owner_})}},
                  owner_)
                .json()["objectId"]);
    }
    const Pending groups =
        start("POST", "/parse/1/functions/getgroups", Json{{"uGroups", ids}}.dump(), cloudHeaders(owner_));
    // One job reads one piece and queues the next. The other request then waits behind that piece,
    // so two more jobs answer it while the groups are still unfinished.
    runtime_.finishJob();
    ASSERT_FALSE(groups.answered()) << "more than one piece";
    const Pending other = start("POST", "/parse/1/functions/getveskesio", "{}", cloudHeaders(guest_));
    runtime_.finishJob();
    runtime_.finishJob();
    EXPECT_TRUE(other.answered()) << "after a piece of the groups";
    EXPECT_FALSE(groups.answered());
    runtime_.finishJobs();
    EXPECT_EQ(column(groups.json()["result"], "objectId"), ids);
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
    // guest_ still bears the name N and stranger_ appears once, so the refused calls above left
    // nothing behind.
    EXPECT_THAT(column(seenBy(owner_)[0]["gReqUsers"], "name"), ElementsAre("N", longest));
}

TEST_F(CloudGroups, AGroupIsReadOnlyForItsPeople) {
    // The row can no longer be parsed, so the answers below have to be settled from who is in the
    // group, without reading its row.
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
    // With the table dropped and user_version set to 3, the restarted server takes the data for an
    // older one's and has to rebuild group_people from the rows. The path ending in [#] appends a
    // made-up invitee to the list.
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
