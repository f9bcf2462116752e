/*
 * Sends requests to a whole backend as several signed-up people and checks which rows reach which
 * receiver, in what order, and what makes them go away. write posts one row as its sender.
 * getveskesio hands callers the rows waiting for them, and a row that was handed out keeps coming
 * until a later call names its id as filed. What one fetch returned does not come with the next
 * fetch for the same account, whereas a bare run of getveskesio leaves the rows waiting. Tests
 * about the order of work start requests unanswered and step runtime_ by hand.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include "backend_fixture.h"

namespace quimbly::server {
namespace {

class RecentVesks : public BackendFixture {
protected:
    /// A live request, unless the changes make it something else.
    Answer write(const Account& from, const Account& to, const std::string& message,
                 const Json& changes = Json::object()) {
        // The keys in changes replace these whole, so a test names just what differs. A tmhandled
        // of "-" makes a live request, which accepting can remove; a veskmail has "N" and is left
        // alone.
        Json row = {{"userObjId", to.id}, {"fbUser", to.id},  {"fromObjId", from.id}, {"fromFbUser", from.id},
                    {"message", message}, {"tmhandled", "-"}, {"time", 1234}};
        row.update(changes);
        return cloud("POST", "/classes/RecentVesk", row, from);
    }

    std::vector<std::string> fetch(const Account& caller) { return column(fetchRows(caller), "message"); }

    const Json anonymously_ = {{"fromObjId", "B"}, {"fromFbUser", "2"}, {"fromUsername", "987"}};
    // ada_ can be named as a receiver by her social id "1001" as well as by her object id.
    const Account ann_ = signUp("ann"), bob_ = signUp("bob"), ada_ = socialAccount("1001");
};

TEST_F(RecentVesks, EachRowReachesItsReceiverOldestFirstUntilItIsFiled) {
    // 15,000 entries of about 105 bytes come to some 1.5 MB of JSON, which makes this row the long
    // one.
    const Json recording(15'000,
                         {{"mid", "1"}, {"mx", "10"}, {"maction", std::string(60, 'M')}, {"mtime", 5}});
    EXPECT_EQ(write(ann_, bob_, "first", {{"tmhandled", "N"}, {"veskmail", recording}}).status, 201);
    write(bob_, bob_, "second", {{"time", 1}});
    // This is 86,400 seconds beyond 1,800,000,000, the time the row comes back with below: a time
    // in the future is pulled back, while 1234 is kept as sent.
    write(ann_, bob_, "a day ahead", {{"time", 1'800'086'400}});
    write(ann_, ada_, "by social id", {{"userObjId", "0"}, {"fbUser", "1001"}});
    restart();

    // The receiver is the caller, so naming Bob in the body gets Ann none of his rows.
    EXPECT_THAT(run(ann_, "getveskesio", {{"userObjId", bob_.id}}), IsEmpty());
    const Json rows = fetchRows(bob_);
    // The long veskmail comes after the short rows.
    EXPECT_THAT(column(rows, "message"), ElementsAre("second", "a day ahead", "first"));
    EXPECT_TRUE(rows[2]["veskmail"] == recording);
    EXPECT_EQ(rows[2]["time"], 1234);
    EXPECT_EQ(rows[1]["time"], 1'800'000'000);
    // Named by somebody else, or as nothing that is a row, they stay; a restart forgets none of them.
    const Json names = Json::array({rows[0]["objectId"], rows[1]["objectId"], 7, Json::object(), ""});
    run(ann_, "getveskesio", {{"filed", names}});
    run(bob_, "getveskesio", {{"filed", "everything"}});
    restart();
    EXPECT_TRUE(run(bob_, "getveskesio") == rows) << "what was not named as filed comes again";
    // Filing comes before reading within one call, so the two rows named here are already missing
    // from its own reply. The other entries in the list are passed over without spoiling it.
    EXPECT_THAT(column(run(bob_, "getveskesio", {{"filed", names}}), "message"), ElementsAre("first"));
    EXPECT_THAT(fetch(bob_), IsEmpty());
    EXPECT_THAT(fetch(ada_), ElementsAre("by social id"));
}

// About 720 KB of JSON is parsed on the Parsing worker, so work on the Disk worker goes on
// meanwhile. Bob's fetch starts second and is answered first.
TEST_F(RecentVesks, ALargeRowIsReadWithoutHoldingUpTheStore) {
    Json row = {{"userObjId", bob_.id}, {"fromObjId", ann_.id}, {"message", "long"}, {"tmhandled", "N"}};
    row["veskmail"] = Json(20'000, {{"mid", "1"}, {"maction", "M"}, {"mtime", 5}});
    const Pending written = start("POST", "/parse/1/classes/RecentVesk", row.dump(), cloudHeaders(ann_));
    const Pending other = start("POST", "/parse/1/functions/getveskesio", "{}", cloudHeaders(bob_));
    // Parsing jobs are left undone here, which stands for a parse that takes long.
    runtime_.finishJobsOf(Runtime::Worker::Disk);
    EXPECT_TRUE(other.answered());
    EXPECT_FALSE(written.answered()) << "still being read";
    runtime_.finishJobs();
    EXPECT_EQ(written.answer->value().status, 201);
    EXPECT_THAT(fetch(bob_), ElementsAre("long"));
}

// Each large body goes through a look-through on Parsing, a check on Disk, the parse itself on
// Parsing, and then the disk again. One row at a time gets past the check, so the parsed forms of
// all four are not held at once.
TEST_F(RecentVesks, OneLargeRowIsReadAheadAtATime) {
    Json row = {{"userObjId", bob_.id}, {"fromObjId", ann_.id}, {"message", "long"}, {"tmhandled", "N"}};
    row["veskmail"] = Json(20'000, {{"mid", "1"}, {"maction", "M"}, {"mtime", 5}});
    std::vector<Pending> written;
    for (int n = 0; n < 4; ++n)
        written.push_back(start("POST", "/parse/1/classes/RecentVesk", row.dump(), cloudHeaders(ann_)));
    // Each is first looked through for its receiver, and the sender's room with them checked.
    runtime_.finishJobsOf(Runtime::Worker::Parsing);
    runtime_.finishJobsOf(Runtime::Worker::Disk);
    EXPECT_EQ(runtime_.pendingJobs(), 1u) << "one is read, and three wait as they came";
    runtime_.finishJobsOf(Runtime::Worker::Parsing);
    EXPECT_EQ(runtime_.pendingJobs(), 1u) << "that one waits for the disk, and nothing more is read";
    runtime_.finishJobs();
    for (const Pending& each : written) EXPECT_EQ(each.answer->value().status, 201);
}

// The rest of each body after its receiver and veskmail is no JSON, so a refusal for anything else was made
// before the body was parsed.
TEST_F(RecentVesks, ALargeRowIsRefusedForItsReceiversRoomBeforeItIsParsed) {
    // A hundred rows use up Ann's room with Bob by count, so even a small one more gets 400/119.
    for (int n = 0; n < 100; ++n) ASSERT_EQ(write(ann_, bob_, "junk").status, 201);
    // Two rows of nearly 16 MiB leave Ann less than 200 KB of room with Ada.
    for (int n = 0; n < 2; ++n) {
        const std::string row = R"({"userObjId":")" + ada_.id + R"(","fromObjId":")" + ann_.id +
                                R"(","tmhandled":"N","veskmail":[")" + std::string((16 << 20) - 1000, 'M') +
                                R"("]})";
        ASSERT_EQ(send("POST", "/parse/1/classes/RecentVesk", row, cloudHeaders(ann_)).status, 201);
    }
    // The 100,000 brackets are never closed, so parsing this fails with 400/107. A different error
    // below shows that the answer was settled beforehand.
    const std::string broken = R"(,"z":)" + std::string(100'000, '[') + "}";
    const std::string small = R"(,"veskmail":[1])",
                      large = R"(,"veskmail":[")" + std::string(200'000, 'M') + R"("])";
    // Each start is left open for broken to follow. 400/119 means no room: Bob's is full by count,
    // and Ada's takes the small veskmail but not the one of 200,000 characters. 404/101 means no
    // such receiver, which is also what an id wrapped in a list or an object gets. The fields may
    // come in either order, as the second case has its veskmail first.
    const struct {
        std::string start;
        std::string error;
    } cases[] = {
        {R"({"fbUser":")" + bob_.id + R"(","userObjId":")" + bob_.id + '"' + small, "400/119"},
        {R"({"veskmail":[{"a":"b"}],"userObjId":")" + bob_.id + R"(","fbUser":"")", "400/119"},
        {R"({"fbUser":"1001","userObjId":0)" + small, "400/107"},
        {R"({"fbUser":"1001","userObjId":0)" + large, "400/119"},
        {R"({"fbUser":"1001","userObjId":0,"veskmail":")" + std::string(200'000, 'M') + '"', "400/107"},
        {R"({"userObjId":"nobody","fbUser":"nobody")" + small, "404/101"},
        {R"({"userObjId":[")" + bob_.id + R"("],"fbUser":{"fbUser":")" + bob_.id + R"("})" + small,
         "404/101"},
        {R"(["fbUser",")" + bob_.id + '"', "400/107"},
    };
    for (const auto& [start, error] : cases) {
        EXPECT_EQ(send("POST", "/parse/1/classes/RecentVesk", start + broken, cloudHeaders(ann_)).error(),
                  error)
            << start.substr(0, 40);
    }
}

TEST_F(RecentVesks, RowsWaitWhenTheirReceiverHangsUp) {
    const std::string photo =
        send("POST", "/parse/1/files/pic1.jpg", "photo", cloudHeaders(ann_)).json().at("name");
    // The veskmail names the photo in mlastmove, and a waiting row keeps the photo it names.
    write(ann_, bob_, "first",
          {{"tmhandled", "N"}, {"veskmail", {{{"maction", "F"}, {"mlastmove", photo}}}}});
    const Pending lost = start("POST", "/parse/1/functions/getveskesio", "{}", cloudHeaders(bob_));
    lost.hangUp();
    write(ann_, bob_, "second");
    EXPECT_FALSE(lost.answered());
    // In WhatAnOlderServerKeptStillArrives a photo that no row names is gone after seven days, so
    // eight would be enough to lose this one.
    runtime_.advance(std::chrono::days(8));
    EXPECT_EQ(get("/parse/1/files/" + photo).body, "photo") << "its row still waits";
    EXPECT_THAT(fetch(bob_), ElementsAre("first", "second"));
}

// Each row is nearly 16 MiB, and a fetch takes 64 MiB.
TEST_F(RecentVesks, StrangersCrowdOutNeitherAFriendsRowNorEachOther) {
    // Written out here, as the tests are built for speed of building.
    const auto big = [this](const Account& from) {
        const std::string row = R"({"userObjId":")" + bob_.id + R"(","fromObjId":")" + from.id +
                                R"(","tmhandled":"N","veskmail":[{"maction":")" +
                                std::string((16 << 20) - 1000, 'M') + R"("}]})";
        return send("POST", "/parse/1/classes/RecentVesk", row, cloudHeaders(from));
    };
    std::vector<Account> strangers;
    for (int n = 0; n < 9; ++n) strangers.push_back(signUp("stranger" + std::to_string(n)));
    int refused = 0;
    // The ninth stranger comes last, when sixteen rows from the others fill the room. Their first
    // row takes the place of one of those, which leaves the one refusal for their second.
    for (const Account& stranger : strangers) {
        for (int n = 0; n < 2; ++n) refused += big(stranger).status != 201;
    }
    // All that waits for one receiver is 256 MiB, which eight strangers fill. The ninth, who has less
    // waiting, still comes in, at the cost of one of those with the most.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(write(ann_, bob_, "from a friend", {{"tmhandled", "N"}}).status, 201);

    // Read as text, for the same reason; each fetch names the rows of the one before as filed.
    Json filed = Json::array();
    // std::exchange empties filed as it is sent, so the ids gathered below are those of this reply
    // alone.
    const auto fetched = [this, &filed] {
        const Json body = {{"filed", std::exchange(filed, Json::array())}};
        std::string reply =
            send("POST", "/parse/1/functions/getveskesio", body.dump(), cloudHeaders(bob_)).body;
        const std::string key = R"("objectId":")";
        for (size_t at = reply.find(key); at != std::string::npos; at = reply.find(key, at + 1)) {
            const size_t start = at + key.size();
            filed.push_back(reply.substr(start, reply.find('"', start) - start));
        }
        return reply;
    };
    const std::string first = fetched();
    // The small row comes before the strangers' large ones.
    EXPECT_LT(first.find(R"("message":"from a friend")"), first.find("MMMM"));
    std::string all = first;
    // The loop ends once a fetch has filed the last rows and finds nothing more. Sixteen rows of
    // nearly 16 MiB, at 64 MiB a fetch, take at least four rounds.
    for (std::string more = fetched(); more != R"({"result":[]})"; more = fetched()) all += more;
    const auto rowsFrom = [&all](const std::string& sender) {
        size_t rows = 0;
        for (size_t at = all.find(sender); at != std::string::npos; at = all.find(sender, at + 1)) ++rows;
        return rows;
    };
    // Eighteen large rows were sent, one was refused and one pushed out, which leaves sixteen; the
    // friend's row makes seventeen.
    EXPECT_EQ(rowsFrom(R"("fromObjId":")"), 17u);
    for (const Account& stranger : strangers) EXPECT_GE(rowsFrom(stranger.id), 1u);
}

// Ten strangers with a hundred rows each fill the thousand that may wait for Bob. Ann's two are
// still taken and the total stays at 1,000, so two junk rows have given way.
TEST_F(RecentVesks, AFriendsCallGetsInWhenAThousandRowsWait) {
    for (int n = 0; n < 10; ++n) {
        const Account stranger = signUp("stranger" + std::to_string(n));
        for (int row = 0; row < 100; ++row) ASSERT_EQ(write(stranger, bob_, "junk").status, 201);
    }
    EXPECT_EQ(write(ann_, bob_, "call").status, 201);
    EXPECT_EQ(write(ann_, bob_, "call again").status, 201);
    const std::vector<std::string> rows = fetch(bob_);
    EXPECT_EQ(rows.size(), 1000u);
    // Both must be there: Ann's second row may not push out her first.
    EXPECT_THAT(std::vector(rows.end() - 2, rows.end()), ElementsAre("call", "call again"));
}

// Each row is a few pieces long, and goes out as it is read while others take their turns on the store.
TEST_F(RecentVesks, ARowGoneWhileItsReplyGoesOutIsLeftOutOrCutsTheReplyShort) {
    const Json recording(3'000,
                         {{"mid", "1"}, {"mx", "10"}, {"maction", std::string(60, 'M')}, {"mtime", 5}});
    std::map<std::string, std::string> ids;
    for (const char* message : {"first", "second", "third"}) {
        ids[message] =
            write(ann_, bob_, message, {{"tmhandled", "N"}, {"veskmail", recording}}).json()["objectId"];
    }
    // Filed by another fetch after the reply's first pieces: one not yet begun, or the one under way.
    for (const char* gone : {"third", "first"}) {
        // "third" is removed in the first round, so in the second the reply again begins with
        // "first", which is then the row under way.
        const Pending reply = start("POST", "/parse/1/functions/getveskesio", "{}", cloudHeaders(bob_));
        runtime_.finishJob();
        runtime_.finishJob();
        ASSERT_FALSE(reply.answered()) << "more than one piece";
        // The store is free between the pieces of the first reply, so this request gets its turn
        // after a single job.
        const Pending other = start("POST", "/parse/1/functions/getveskesio",
                                    Json{{"filed", {ids[gone]}}}.dump(), cloudHeaders(bob_));
        runtime_.finishJob();
        EXPECT_FALSE(reply.answered());
        runtime_.finishJobs();
        ASSERT_TRUE(other.answered());
        // A row not yet begun can be skipped, and the reply stays whole. Part of "first" has
        // already gone out and cannot be taken back, so the reply breaks off, and a body that does
        // not parse cannot be mistaken for a full list.
        if (std::string(gone) == "third") {
            ASSERT_EQ(reply.answer->value().status, 200);
            EXPECT_THAT(column(reply.json()["result"], "message"), ElementsAre("first", "second"));
        } else {
            EXPECT_EQ(reply.answer->value().status, 0) << "cut short";
            EXPECT_FALSE(Json::accept(reply.answer->value().body));
        }
    }
    EXPECT_THAT(fetch(bob_), ElementsAre("second"));
}

TEST_F(RecentVesks, NobodyWritesInAnotherPersonsName) {
    EXPECT_EQ(write(ann_, bob_, "forged", {{"fromObjId", ada_.id}}).error(), "400/119");
    EXPECT_EQ(write({ann_.id, ""}, bob_, "signed out").error(), "400/209");
    // Other messages may come from an anonymous sender, as the tests below show, but not "#CC#",
    // which Ada may send under her own name.
    EXPECT_EQ(write(ann_, bob_, "#CC#", anonymously_).error(), "400/119");
    // With the right fromObjId a false fromFbUser is not refused but replaced by the sender's own
    // id.
    write(ann_, bob_, "half forged", {{"fromFbUser", "1001"}});
    EXPECT_THAT(column(run(bob_, "getveskesio"), "fromFbUser"), ElementsAre(ann_.id));
}

TEST_F(RecentVesks, AnAnonymousRowRevealsNothingEvenWhenProbed) {
    write(ann_, bob_, "Secret",
          {{"fromObjId", "B"}, {"fromUsername", "ann"}, {"fullName", "ann"}, {"extra", "ann"}});
    // If either call removed the row, Bob would learn from its absence that Ann had sent it.
    // Naming her must therefore have no effect on an anonymous row.
    run(bob_, "deleterecentrt", {{"fromObjId", ann_.id}});
    run(bob_, "deleterecent", {{"fromFbUser", ann_.id}});
    const Json rows = run(bob_, "getveskesio");
    EXPECT_THAT(column(rows, "fromFbUser"), ElementsAre("2"));
    EXPECT_THAT(rows.dump(), AllOf(Not(HasSubstr(ann_.id)), Not(HasSubstr("\"ann\""))));
}

TEST_F(RecentVesks, AcceptingRemovesOnlyThatPersonsLiveRequests) {
    const Json group = {{"gName", "invitation"}, {"oObjId", ada_.id}, {"gUsers", Json::array()}};
    const std::string groupId = cloud("POST", "/classes/Zezavezod", group, ada_).json().at("objectId");
    // Of Ada's rows to Bob this alone is a plain live request. "#CR#" and "#CC#" have a tmhandled
    // of "-" too, so the message decides as well.
    write(ada_, bob_, "request");
    write(ada_, bob_, "veskmail", {{"tmhandled", "N"}});
    write(ada_, bob_, "#CR#");
    write(ada_, bob_, "#CC#");
    write(ada_, bob_, groupId + "###invitation", {{"tmhandled", "CR"}});
    write(ann_, bob_, "from ann");
    write(ada_, ann_, "to ann");
    // Bob is the caller, so Ann's id in userObjId must not touch the row that waits for her. With
    // "0" as fromObjId, Ada is found by her social id.
    run(bob_, "deleterecentrt",
        {{"userObjId", ann_.id}, {"fromObjId", "0"}, {"fromFbUser", "1001"}, {"qltype", "F"}});
    EXPECT_THAT(fetch(bob_), ElementsAre("veskmail", "#CR#", "#CC#", groupId + "###invitation", "from ann"));
    EXPECT_THAT(fetch(ann_), ElementsAre("to ann"));
}

TEST_F(RecentVesks, AcceptingAnAnonymousRequestRemovesThatOneAlone) {
    // Both anonymous rows have "B" as fromObjId; fromUsername, "654" against "987", tells them
    // apart.
    const Json otherChannel = {{"fromObjId", "B"}, {"fromUsername", "654"}};
    write(ada_, bob_, "accepted", anonymously_);
    write(ann_, bob_, "still calling", otherChannel);
    // Without fromUsername the call could mean either row, and it removes neither.
    run(bob_, "deleterecentrt", {{"fromObjId", "B"}, {"fromFbUser", "2"}});
    EXPECT_THAT(fetch(bob_), ElementsAre("accepted", "still calling"));

    write(ada_, bob_, "accepted", anonymously_);
    write(ann_, bob_, "still calling", otherChannel);
    run(bob_, "deleterecentrt", anonymously_);
    EXPECT_THAT(fetch(bob_), ElementsAre("still calling"));
}

TEST_F(RecentVesks, WhatAnOlderServerKeptStillArrives) {
    write(ann_, bob_, "kept");
    const std::string photo =
        send("POST", "/parse/1/files/pic1.jpg", "photo", cloudHeaders(ann_)).json().at("name");
    // The backend must let go of the store before its tables are changed by hand.
    backend_.reset();
    takeOutNewestVersion();
    {
        SQLite::Database db((folder_ / "data" / "quimbly.sqlite").string(), SQLite::OPEN_READWRITE);
        // Takes the store back to version 1. The index goes before the expires column, since
        // SQLite refuses to drop a column that an index uses. The report names its sender in its
        // JSON alone, and from there the upgrade has to fill the reporter column that is read at
        // the end.
        db.exec(R"sql(
            ALTER TABLE recent_vesks DROP COLUMN bytes; DROP INDEX profile_photos_by_expiry;
            ALTER TABLE profile_photos DROP COLUMN expires; DROP TABLE group_people;
            INSERT INTO reports VALUES ('r1', '{"fromUserId":")sql" +
                ann_.id + R"sql("}');
            PRAGMA user_version = 1)sql");
    }
    restart();
    write(ann_, bob_, "new");
    EXPECT_THAT(fetch(bob_), ElementsAre("kept", "new"));
    EXPECT_THAT(fetch(bob_), IsEmpty()) << "a row kept from before is named by its id";
    // A veskmail handed out before may still show the photo when it is played.
    runtime_.advance(std::chrono::days(6));
    EXPECT_EQ(get("/parse/1/files/" + photo).body, "photo");
    runtime_.advance(std::chrono::days(1));
    EXPECT_EQ(get("/parse/1/files/" + photo).status, 404);
    SQLite::Database db((folder_ / "data" / "quimbly.sqlite").string());
    EXPECT_EQ(db.execAndGet("SELECT reporter FROM reports").getString(), ann_.id);
}

TEST_F(RecentVesks, APartnerTurningLiveClearsTheRequestsBothWays) {
    write(ann_, ada_, "request");
    write(ann_, ada_, "veskmail", {{"tmhandled", "N"}});
    write(ada_, ann_, "crossing request");
    write(bob_, ada_, "from bob");
    // Ann is the caller, so the fbUser naming Bob changes nothing and his row to Ada stays.
    // Between Ann and Ada the live requests go in both directions, and the veskmail is kept.
    run(ann_, "deleterecent", {{"fbUser", bob_.id}, {"fromFbUser", "1001"}});
    EXPECT_THAT(fetch(ada_), ElementsAre("veskmail", "from bob"));
    EXPECT_THAT(fetch(ann_), IsEmpty());
}

}  // namespace
}  // namespace quimbly::server
