#include <SQLiteCpp/SQLiteCpp.h>

#include "backend_fixture.h"

namespace quimbly::server {
namespace {

class RecentVesks : public BackendFixture {
protected:
    /// A live request, unless the changes make it something else.
    Answer write(const Account& from, const Account& to, const std::string& message,
                 const Json& changes = Json::object()) {
        Json row = {{"userObjId", to.id}, {"fbUser", to.id},  {"fromObjId", from.id}, {"fromFbUser", from.id},
                    {"message", message}, {"tmhandled", "-"}, {"time", 1234}};
        row.update(changes);
        return cloud("POST", "/classes/RecentVesk", row, from);
    }

    std::vector<std::string> fetch(const Account& caller) {
        return column(run(caller, "getveskesio"), "message");
    }

    const Json anonymously_ = {{"fromObjId", "B"}, {"fromFbUser", "2"}, {"fromUsername", "987"}};
    const Account ann_ = signUp("ann"), bob_ = signUp("bob"), ada_ = socialAccount("1001");
};

TEST_F(RecentVesks, EachRowReachesItsReceiverOnceOldestFirst) {
    const Json recording(15'000,
                         {{"mid", "1"}, {"mx", "10"}, {"maction", std::string(60, 'M')}, {"mtime", 5}});
    EXPECT_EQ(write(ann_, bob_, "first", {{"tmhandled", "N"}, {"veskmail", recording}}).status, 201);
    write(bob_, bob_, "second", {{"time", 1}});
    write(ann_, bob_, "a day ahead", {{"time", 1'800'086'400}});
    write(ann_, ada_, "by social id", {{"userObjId", "0"}, {"fbUser", "1001"}});
    restart();

    EXPECT_THAT(run(ann_, "getveskesio", {{"userObjId", bob_.id}}), IsEmpty());
    const Json rows = run(bob_, "getveskesio");
    EXPECT_THAT(column(rows, "message"), ElementsAre("first", "second", "a day ahead"));
    EXPECT_TRUE(rows[0]["veskmail"] == recording);
    EXPECT_EQ(rows[0]["time"], 1234);
    EXPECT_EQ(rows[2]["time"], 1'800'000'000);
    EXPECT_THAT(fetch(bob_), IsEmpty());
    EXPECT_THAT(fetch(ada_), ElementsAre("by social id"));
}

TEST_F(RecentVesks, RowsWaitWhenTheirReceiverHangsUp) {
    write(ann_, bob_, "first");
    const Pending lost = start("POST", "/parse/1/functions/getveskesio", "{}", cloudHeaders(bob_));
    lost.hangUp();
    write(ann_, bob_, "second");
    EXPECT_FALSE(lost.answered());
    EXPECT_THAT(fetch(bob_), ElementsAre("first", "second"));
}

TEST_F(RecentVesks, NobodyWritesInAnotherPersonsName) {
    EXPECT_EQ(write(ann_, bob_, "forged", {{"fromObjId", ada_.id}}).error(), "400/119");
    EXPECT_EQ(write({ann_.id, ""}, bob_, "signed out").error(), "400/209");
    EXPECT_EQ(write(ann_, bob_, "#CC#", anonymously_).error(), "400/119");
    write(ann_, bob_, "half forged", {{"fromFbUser", "1001"}});
    EXPECT_THAT(column(run(bob_, "getveskesio"), "fromFbUser"), ElementsAre(ann_.id));
}

TEST_F(RecentVesks, AnAnonymousRowRevealsNothingEvenWhenProbed) {
    write(ann_, bob_, "Secret",
          {{"fromObjId", "B"}, {"fromUsername", "ann"}, {"fullName", "ann"}, {"extra", "ann"}});
    run(bob_, "deleterecentrt", {{"fromObjId", ann_.id}});
    run(bob_, "deleterecent", {{"fromFbUser", ann_.id}});
    const Json rows = run(bob_, "getveskesio");
    EXPECT_THAT(column(rows, "fromFbUser"), ElementsAre("2"));
    EXPECT_THAT(rows.dump(), AllOf(Not(HasSubstr(ann_.id)), Not(HasSubstr("\"ann\""))));
}

TEST_F(RecentVesks, AcceptingRemovesOnlyThatPersonsLiveRequests) {
    const Json group = {{"gName", "invitation"}, {"oObjId", ada_.id}, {"gUsers", Json::array()}};
    const std::string groupId = cloud("POST", "/classes/Zezavezod", group, ada_).json().at("objectId");
    write(ada_, bob_, "request");
    write(ada_, bob_, "veskmail", {{"tmhandled", "N"}});
    write(ada_, bob_, "#CR#");
    write(ada_, bob_, "#CC#");
    write(ada_, bob_, groupId + "###invitation", {{"tmhandled", "CR"}});
    write(ann_, bob_, "from ann");
    write(ada_, ann_, "to ann");
    run(bob_, "deleterecentrt",
        {{"userObjId", ann_.id}, {"fromObjId", "0"}, {"fromFbUser", "1001"}, {"qltype", "F"}});
    EXPECT_THAT(fetch(bob_), ElementsAre("veskmail", "#CR#", "#CC#", groupId + "###invitation", "from ann"));
    EXPECT_THAT(fetch(ann_), ElementsAre("to ann"));
}

TEST_F(RecentVesks, AcceptingAnAnonymousRequestRemovesThatOneAlone) {
    const Json otherChannel = {{"fromObjId", "B"}, {"fromUsername", "654"}};
    write(ada_, bob_, "accepted", anonymously_);
    write(ann_, bob_, "still calling", otherChannel);
    run(bob_, "deleterecentrt", {{"fromObjId", "B"}, {"fromFbUser", "2"}});
    EXPECT_THAT(fetch(bob_), ElementsAre("accepted", "still calling"));

    write(ada_, bob_, "accepted", anonymously_);
    write(ann_, bob_, "still calling", otherChannel);
    run(bob_, "deleterecentrt", anonymously_);
    EXPECT_THAT(fetch(bob_), ElementsAre("still calling"));
}

TEST_F(RecentVesks, RowsKeptByAnOlderServerStillArrive) {
    write(ann_, bob_, "kept");
    backend_.reset();
    {
        SQLite::Database db((folder_ / "data" / "quimbly.sqlite").string(), SQLite::OPEN_READWRITE);
        db.exec(
            "ALTER TABLE recent_vesks DROP COLUMN bytes; DROP INDEX profile_photos_by_expiry;"
            "ALTER TABLE profile_photos DROP COLUMN expires; DROP TABLE group_people; PRAGMA user_version = 1");
    }
    restart();
    write(ann_, bob_, "new");
    EXPECT_THAT(fetch(bob_), ElementsAre("kept", "new"));
}

TEST_F(RecentVesks, APartnerTurningLiveClearsTheRequestsBothWays) {
    write(ann_, ada_, "request");
    write(ann_, ada_, "veskmail", {{"tmhandled", "N"}});
    write(ada_, ann_, "crossing request");
    write(bob_, ada_, "from bob");
    run(ann_, "deleterecent", {{"fbUser", bob_.id}, {"fromFbUser", "1001"}});
    EXPECT_THAT(fetch(ada_), ElementsAre("veskmail", "from bob"));
    EXPECT_THAT(fetch(ann_), IsEmpty());
}

}  // namespace
}  // namespace quimbly::server
