#include "backend_fixture.h"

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

}  // namespace
}  // namespace quimbly::server
