/*
 * Follows RecentVesk rows from sender to receiver: what the server corrects or refuses when one is
 * created, how many may wait, in which order "getveskesio" hands them out and what removes them. A
 * row is given again until a later fetch names it as filed. fetch() and messagesFor() name the
 * rows of the fetch before, so a second call gives only what is new, and the tests of bounds rely
 * on that to free room. Calls made without waiting check that requests at the same moment are
 * counted one by one.
 */
#include "cloud/cloud_test.h"

namespace quimbly::test {
namespace {

using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Eq;
using testing::Ge;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Le;
using testing::Not;
using testing::SizeIs;

// "B" in place of the sender's id marks a row as anonymous.
const Json kAnonymously{{"fromObjId", "B"}};
// "N" makes the row a mail, which waits until it is fetched and filed; the default "-" is a live
// request, which accepting or turning live removes.
const Json kAsMail{{"tmhandled", "N"}};

/// A live request, unless it is changed.
Json rowFor(const User& from, const User& to, const std::string& message,
            const Json& changes = Json::object()) {
    Json row{{"userObjId", to.id},       {"fbUser", to.tag},        {"toFirstName", "You"},
             {"fromObjId", from.id},     {"fromFbUser", from.tag},  {"fromUsername", from.username},
             {"firstName", "Ann"},       {"fullName", "Ann Smith"}, {"message", message},
             {"handled", "N"},           {"tmhandled", "-"},        {"time", 1'700'000'000},
             {"veskmail", Json::array()}};
    // Fields in the changes replace those above, and unknown ones are added, so a test can also
    // send what the server ought to drop.
    row.update(changes);
    return row;
}

void send(User& from, const User& to, const std::string& message, const Json& changes = Json::object()) {
    EXPECT_EQ(from.create("RecentVesk", rowFor(from, to, message, changes)).code, kOk) << message;
}

Json fetch(User& user) {
    return user.fetchRows();
}

std::vector<std::string> messagesFor(User& user) {
    return column(fetch(user), "message");
}

int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A veskmail whose row is about the size given.
Json mailOfSize(size_t bytes) {
    // One long string carries nearly all the bytes; the other fields add only a little, so sizes
    // near a limit are approximate.
    return {{"tmhandled", "N"},
            {"veskmail", Json::array({{{"mid", "1"}, {"maction", std::string(bytes, 'M')}, {"mtime", 0}}})}};
}

class CloudRecentVesks : public CloudTest {
protected:
    User& ann_ = newUser();
    User& bob_ = newUser();
    User& carmen_ = socialUser("1003");
};

TEST_F(CloudRecentVesks, TheReceiverAloneGetsEachRowOldestFirstUntilItIsFiled) {
    send(ann_, carmen_, "first");
    // The id or the tag alone is enough to reach the receiver: this row has no valid id, the next
    // no valid tag. Its time of 5 is the earliest, yet it comes second, because the order is that
    // of arrival and not of the time field.
    send(bob_, carmen_, "by tag", {{"userObjId", "0"}, {"time", 5}});
    send(ann_, carmen_, "by id", {{"fbUser", "0"}});

    // The caller's session decides whose rows are given; Carmen's id in Bob's request changes
    // nothing.
    EXPECT_THAT(bob_.resultOf("getveskesio", {{"userObjId", carmen_.id}}), IsEmpty());
    const Json rows = carmen_.resultOf("getveskesio");
    EXPECT_THAT(column(rows, "message"), ElementsAre("first", "by tag", "by id"));
    // Named by somebody else, or as nothing that is a row, they stay.
    const Json names = Json::array({rows[0]["objectId"], rows[1]["objectId"], 7, Json::object(), ""});
    bob_.resultOf("getveskesio", {{"filed", names}});
    carmen_.resultOf("getveskesio", {{"filed", "everything"}});
    EXPECT_THAT(column(carmen_.resultOf("getveskesio"), "objectId"),
                ElementsAreArray(column(rows, "objectId")))
        << "what was not named as filed comes again";
    EXPECT_THAT(column(carmen_.resultOf("getveskesio", {{"filed", names}}), "message"), ElementsAre("by id"));
    // Naming rows that are already gone does no harm, so a phone may repeat a fetch whose answer
    // it lost.
    EXPECT_THAT(column(carmen_.resultOf("getveskesio", {{"filed", names}}), "message"), ElementsAre("by id"));
    // A fetch names no more rows than could wait, and as many again.
    Json many(2000, "nothing");
    // The real id stands at place 2001, behind 2000 names, and is not looked at, so the row comes
    // again. Named alone in the last call, it goes.
    many.push_back(rows[2]["objectId"]);
    EXPECT_THAT(column(carmen_.resultOf("getveskesio", {{"filed", many}}), "message"), ElementsAre("by id"));
    EXPECT_THAT(column(carmen_.resultOf("getveskesio", {{"filed", {rows[2]["objectId"]}}}), "message"),
                IsEmpty());
}

TEST_F(CloudRecentVesks, ARowIsDatedNoLaterThanItArrives) {
    const int64_t before = secondsNow();
    send(ann_, bob_, "long ago", {{"time", 5}});
    send(ann_, bob_, "a day ahead", {{"time", before + 86'400}});
    send(ann_, bob_, "no time", {{"time", "now"}});
    const Json rows = fetch(bob_);
    ASSERT_THAT(rows, SizeIs(3));
    EXPECT_EQ(rows[0]["time"], 5);
    // A time ahead of the clock, or one that is no number, is replaced by that of arrival. The
    // second of slack at either end allows for rounding.
    for (const Json& row : {rows[1], rows[2]}) {
        EXPECT_THAT(row["time"].get<int64_t>(), AllOf(Ge(before - 1), Le(secondsNow() + 1)))
            << row["message"];
    }
}

// Three strangers leave two veskmails of 13 MiB each, and a phone takes 64 MiB at once.
TEST_F(CloudRecentVesks, SendersTakeTurnsWithinAFetch) {
    User &dan = newUser(), &eve = newUser();
    const Json big = mailOfSize(13 << 20);
    for (User* stranger : {&ann_, &bob_, &eve}) {
        send(*stranger, dan, stranger->username + " 1", big);
        send(*stranger, dan, stranger->username + " 2", big);
    }
    // One sender has no more than two of the largest rows waiting for one receiver.
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(ann_, dan, "ann 3", big)).code, kForbidden);
    send(carmen_, dan, "from a friend", kAsMail);

    // The small row comes first, so that on a slow link it does not wait behind the large ones.
    EXPECT_THAT(messagesFor(dan), ElementsAre("from a friend", ann_.username + " 1", ann_.username + " 2",
                                              bob_.username + " 1", eve.username + " 1"));
    EXPECT_THAT(messagesFor(dan), ElementsAre(bob_.username + " 2", eve.username + " 2"));
    // The second fetch filed both of Ann's rows, so she may send a large one again.
    send(ann_, dan, "ann 3", big);
}

TEST_F(CloudRecentVesks, AFriendsCallGetsInWhenAThousandRowsWait) {
    std::vector<User*> strangers;
    // Ten senders with 100 rows each reach both bounds, that of one sender and the 1000 of one
    // receiver. Each of Carmen's rows must therefore push out a row of junk, and the total stays
    // at 1000.
    for (int n = 0; n < 10; ++n) strangers.push_back(&newUser());
    for (User* stranger : strangers) {
        for (int row = 0; row < 100; ++row) send(*stranger, bob_, "junk");
    }
    send(carmen_, bob_, "call");
    send(carmen_, bob_, "call again");
    const std::vector<std::string> rows = messagesFor(bob_);
    EXPECT_THAT(rows, SizeIs(1000));
    EXPECT_THAT(std::vector(rows.end() - 2, rows.end()), ElementsAre("call", "call again"));
}

// At the bound of rows, but far below that of bytes, the rows decide who gives way: one sender has the most
// rows, another the most bytes.
TEST_F(CloudRecentVesks, AtTheBoundOfRowsTheSenderWithTheMostRowsGivesWay) {
    User &many = newUser(), &large = newUser();
    for (int row = 0; row < 100; ++row) send(many, bob_, "many " + std::to_string(row));
    const Json mail = mailOfSize(1 << 20);
    send(large, bob_, "large 1", mail);
    send(large, bob_, "large 2", mail);
    // The 898 rows still needed come from nine users with 99 each and one with 7, so nobody but
    // the sender of "many" has 100.
    for (int rest = 1000 - 102; rest > 0; rest -= 99) {
        User& other = newUser();
        for (int row = 0; row < std::min(rest, 99); ++row) send(other, bob_, "other");
    }
    send(carmen_, bob_, "call");

    const std::vector<std::string> rows = messagesFor(bob_);
    EXPECT_THAT(rows, SizeIs(1000));
    // The row that gives way is the oldest of that sender, and just one goes for the one that
    // came.
    EXPECT_EQ(std::ranges::count(rows, "many 0"), 0);
    EXPECT_EQ(std::ranges::count(rows, "many 1"), 1);
    for (const char* kept : {"large 1", "large 2", "call"})
        EXPECT_EQ(std::ranges::count(rows, kept), 1) << kept;
}

TEST_F(CloudRecentVesks, WhatOneSenderLeavesWaitingIsBounded) {
    for (int n = 0; n < 90; ++n) send(ann_, bob_, "call " + std::to_string(n));
    // Those sent at the same moment are counted one after the other.
    int answers = 0, accepted = 0;
    // All twenty leave before any answer is awaited. With 90 rows waiting there is room for 10,
    // and if each request counted for itself before the others were stored, more would get in.
    for (int n = 0; n < 20; ++n) {
        ann_.cloud.createObject("RecentVesk", rowFor(ann_, bob_, "at once"), [&](const CloudReply& reply) {
            ++answers;
            accepted += reply.ok();
        });
    }
    waitUntil([&] { return answers == 20; });
    EXPECT_EQ(accepted, 10);
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(ann_, bob_, "one too many")).code, kForbidden);
    // An anonymous row counts towards the same bound, or it would be a way around it.
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(ann_, bob_, "in secret", kAnonymously)).code, kForbidden);
    send(carmen_, bob_, "another caller");
    // The bound holds for each receiver apart, so this fails for want of a receiver and not
    // because Ann has too many rows.
    EXPECT_EQ(
        ann_.create("RecentVesk", rowFor(ann_, ann_, "to nobody", {{"userObjId", "x"}, {"fbUser", "x"}}))
            .code,
        kNoSuchObject);

    EXPECT_THAT(fetch(bob_), SizeIs(101));
    // Having been fetched does not free the room. The next fetch files the 101 rows, and only then
    // is Ann accepted again.
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(ann_, bob_, "before they are filed")).code, kForbidden);
    EXPECT_THAT(fetch(bob_), IsEmpty());
    send(ann_, bob_, "once they are filed");
}

TEST_F(CloudRecentVesks, FetchesAtTheSameMomentThatNameTheSameRowsFileThemOnce) {
    for (int n = 0; n < 10; ++n) send(ann_, bob_, "one of ten");
    const Json filed = column(fetch(bob_), "objectId");
    ASSERT_THAT(filed, SizeIs(10));
    send(ann_, bob_, "one more");
    size_t answers = 0, failed = 0;
    std::vector<std::string> rows;
    for (int n = 0; n < 6; ++n) {
        // Six requests name the same ten rows before any is answered. Each must succeed although
        // only one can remove them, and each must still give the one row that was not named, which
        // makes six in all.
        bob_.cloud.run("getveskesio", {{"filed", filed}}, [&](const CloudReply& reply) {
            ++answers;
            failed += !reply.ok();
            for (const std::string& message : column(reply.result(), "message")) rows.push_back(message);
        });
    }
    waitUntil([&] { return answers == 6; });
    EXPECT_EQ(failed, 0u);
    EXPECT_THAT(rows, AllOf(SizeIs(6), Each(Eq("one more"))));
}

TEST_F(CloudRecentVesks, ALongVeskmailArrivesAsItWasSent) {
    // The emoji, the quotes, "$1" and the backslash would come back changed if the text were
    // pasted into a query or recoded on the way.
    Json row = rowFor(ann_, bob_, "Ann ✏️ 'Smith' $1 \\", kAsMail);
    for (int n = 0; n < 10'000; ++n) {
        row["veskmail"].push_back({{"mid", "1"},
                                   {"mx", n % 7 + 0.25},
                                   {"my", "PE"},
                                   {"maction", "M"},
                                   {"mlastmove", "0"},
                                   {"mtime", n}});
    }
    const Json created = ann_.create("RecentVesk", row).body;
    // These two fields are all that the server may add; everything else must match what was sent.
    row.update({{"objectId", created.at("objectId")}, {"createdAt", created.at("createdAt")}});
    // EXPECT_TRUE around the comparison keeps a failure from printing ten thousand events twice.
    EXPECT_TRUE(fetch(bob_) == Json::array({row}));
}

TEST_F(CloudRecentVesks, NobodyWritesAsSomebodyElse) {
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(carmen_, bob_, "forged")).code, kForbidden);
    // With her own id the row is accepted, but tag, user name and names are replaced by those of
    // Ann's account. The "receiver" field does not divert it from Bob.
    send(ann_, bob_, "half forged",
         {{"fromFbUser", carmen_.tag},
          {"receiver", carmen_.id},
          {"extra", 1},
          {"firstName", "Bram"},
          {"fullName", "Bram Vos"},
          {"fromUsername", "bram"}});
    const Json rows = fetch(bob_);
    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_TRUE(holds(rows[0], {{"fromObjId", ann_.id},
                                {"fromFbUser", ann_.tag},
                                {"fromUsername", ann_.username},
                                {"firstName", "Ann"},
                                {"fullName", "Ann Smith"}}));
}

// A group's veskmail, invitation or join names the group in its message.
TEST_F(CloudRecentVesks, OnlyAMemberSpeaksForAGroupAndUnderItsName) {
    const Json choir{{"gName", "Choir"},
                     {"oObjId", ann_.id},
                     {"gUsers", Json::array({{{"uid", ann_.id}}})},
                     {"gReqUsers", Json::array({{{"uid", bob_.id}, {"fbid", bob_.tag}}})}};
    const std::string id = ann_.create("Zezavezod", choir).body.at("objectId");
    // A group message is the group's id, "###" and a name. The name sent is not believed: the
    // server puts the group's real one there, so "Chess club" arrives as "Choir".
    const std::string renamed = id + "###Chess club";
    struct Case {
        User& from;
        std::string message, tmhandled;
    };
    const Case refused[] = {
        {bob_, renamed, "CC"},            // invited, but not yet a member
        {carmen_, renamed, "TM"},         // a stranger to the group
        {ann_, "nothing###Choir", "TM"},  // no such group
        {ann_, id, "CR"},                 // no name
        {ann_, "#CC#", "CC"},             // a confirmation is not a group's
    };
    const auto codeOf = [this](User& from, const std::string& message, const std::string& tmhandled) {
        return from.create("RecentVesk", rowFor(from, carmen_, message, {{"tmhandled", tmhandled}})).code;
    };
    for (const Case& row : refused) {
        EXPECT_EQ(codeOf(row.from, row.message, row.tmhandled), kForbidden)
            << row.message << " " << row.tmhandled;
    }
    send(ann_, carmen_, renamed, {{"tmhandled", "CR"}});
    // Joining is what changes the answer: the same message from Bob was refused above with the
    // same "CC".
    bob_.resultOf("changegroup", {{"uGrId", id}, {"action", "ADD"}});
    send(bob_, carmen_, renamed, {{"tmhandled", "CC"}});
    // As ordinary mail the text is not read as a group's, so it arrives as written, with "Chess
    // club" in it.
    send(bob_, carmen_, renamed, {{"tmhandled", "N"}});

    EXPECT_THAT(messagesFor(carmen_), ElementsAre(id + "###Choir", id + "###Choir", renamed));
}

TEST_F(CloudRecentVesks, AnAnonymousRowRevealsNothingOfItsSender) {
    // The extra "note" carries Ann's id, which would betray her if unknown fields were passed on.
    send(ann_, bob_, "Secret", {{"fromObjId", "B"}, {"tmhandled", "N"}, {"note", ann_.id}});
    send(ann_, bob_, "Secret", {{"fromObjId", "B"}, {"fromUsername", "4711"}});
    // Nor does it vanish when the receiver tries a guess.
    bob_.resultOf("deleterecentrt", {{"fromObjId", ann_.id}, {"fromFbUser", ann_.tag}});
    bob_.resultOf("deleterecent", {{"fromFbUser", ann_.tag}});

    const Json rows = fetch(bob_);
    // A user name that is the sender's own becomes "0", while the number chosen for the second row
    // is kept, so that the receiver can tell such rows apart.
    EXPECT_THAT(column(rows, "fromUsername"), ElementsAre("0", "4711"));
    EXPECT_THAT(column(rows, "fromFbUser"), ElementsAre("2", "2"));
    for (const std::string& trace :
         {ann_.id, ann_.username, std::string("Ann Smith"), std::string("\"Ann\"")}) {
        EXPECT_THAT(rows.dump(), Not(HasSubstr(trace)));
    }

    // A confirmation or an invitation has to say whom it is from, so neither may be anonymous.
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(ann_, bob_, "#CR#", kAnonymously)).code, kForbidden);
    const Json invitation{{"fromObjId", "B"}, {"tmhandled", "I"}};
    EXPECT_EQ(ann_.create("RecentVesk", rowFor(ann_, bob_, "Choir", invitation)).code, kForbidden);
}

TEST_F(CloudRecentVesks, AcceptingRemovesOnlyThatCallersLiveRequests) {
    send(carmen_, bob_, "call");
    send(carmen_, bob_, "mail", kAsMail);
    send(carmen_, bob_, "#CR#");
    send(carmen_, ann_, "to another");
    send(ann_, bob_, "from another");
    send(bob_, carmen_, "the other way");
    send(ann_, bob_, "accepted secret", {{"fromObjId", "B"}, {"fromUsername", "111"}});
    send(carmen_, bob_, "newer secret", {{"fromObjId", "B"}, {"fromUsername", "222"}});

    // Only "call" goes: mail and confirmations are not live requests. The caller is taken from the
    // session, so naming Ann as the receiver leaves the row that waits for her.
    bob_.resultOf("deleterecentrt", {{"fbUser", ann_.tag},
                                     {"userObjId", ann_.id},
                                     {"fromFbUser", carmen_.tag},
                                     {"fromObjId", "0"},
                                     {"qltype", "F"}});
    // "B" and "2" fit every anonymous row, so without a number nothing is removed. The next call
    // gives 111 and removes just that one, leaving the newer 222.
    bob_.resultOf("deleterecentrt", {{"fromFbUser", "2"}, {"fromObjId", "B"}});
    bob_.resultOf("deleterecentrt", {{"fromFbUser", "2"}, {"fromObjId", "B"}, {"fromUsername", "111"}});

    EXPECT_THAT(messagesFor(bob_), ElementsAre("mail", "#CR#", "from another", "newer secret"));
    EXPECT_THAT(messagesFor(ann_), ElementsAre("to another"));
    EXPECT_THAT(messagesFor(carmen_), ElementsAre("the other way"));
}

TEST_F(CloudRecentVesks, TurningLiveRemovesTheLiveRequestsOfBoth) {
    send(bob_, carmen_, "call");
    send(bob_, carmen_, "mail", kAsMail);
    send(ann_, carmen_, "from another");
    send(carmen_, bob_, "call back");
    send(carmen_, bob_, "#CC#");

    // One call clears both directions between Bob and Carmen, "call" and "call back". The mail,
    // the confirmation and Ann's request stay, even though "fbUser" names Ann instead of Bob.
    bob_.resultOf("deleterecent", {{"fbUser", ann_.tag}, {"fromFbUser", carmen_.tag}});

    EXPECT_THAT(messagesFor(carmen_), ElementsAre("mail", "from another"));
    EXPECT_THAT(messagesFor(bob_), ElementsAre("#CC#"));
}

}  // namespace
}  // namespace quimbly::test
