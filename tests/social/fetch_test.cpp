/*
 * Checks how a phone fetches waiting rows from the server, files them on its disk and names them
 * in a later fetch so that the server can let them go. Most tests either plant a reply in the
 * phone's link or let WaitingRows play the server, call fetch, and then read the stored lists
 * back. A row must be filed before it is named, so many tests fetch twice: once to file and once
 * to name. Others stop the disk, refuse writes, hold the workers, slow or cut the link, or log out
 * in between, and check that nothing is lost or listed twice.
 */
#include <fmt/core.h>

#include "core/records/record_json.h"
#include "engine/util/json.h"
#include "social/steps.h"

namespace quimbly::sim {
namespace {

using namespace testing;

// Builds a row as the server would answer it. The one id serves as sender id, username and first
// name, so tests can look a row up by a plain word such as "bram". The two default steps are what
// the later checks for a size of 2 count on.
Json veskmailFrom(const std::string& id, std::string message, MailState mail = MailState::New,
                  const std::vector<MailEvent>& steps = {{"1", "40", "50", "B", "0", 0},
                                                         {"1", "40", "50", "E", "0", 80}}) {
    // Static, so that ids differ and creation times rise across all calls. Row 1234 becomes
    // "row1234", made at 10:00:01.234; the times would start over at row 60,000. Rows therefore
    // have to be built in the order in which they are meant to have been stored.
    static int rows = 0;
    ++rows;
    Json row = {{"objectId", fmt::format("row{}", rows)},
                {"createdAt", fmt::format("2026-12-01T10:00:{:02}.{:03}Z", rows / 1000 % 60, rows % 1000)},
                {"fromObjId", id},
                {"fromFbUser", id},
                {"fromUsername", id},
                {"firstName", id},
                {"fullName", id + " Sender"},
                {"message", std::move(message)},
                {"time", EventLoop::kEpoch - 600},
                {"tmhandled", toCode(mail)}};
    row["veskmail"] = listToJson(steps);
    return row;
}

/// The next fetch gets `reply`, and every later one nothing.
void answerNextFetch(Phone& phone, std::string reply) {
    phone.link.intercept =
        [reply = std::move(reply)](const HttpRequest& request) mutable -> std::optional<HttpResponse> {
        // An empty optional leaves the request to the simulated server, so sign-in and the rest
        // work as usual.
        if (request.url.find("getveskesio") == std::string::npos) return std::nullopt;
        // The exchange hands out the planted reply and leaves an empty list in its place, which is
        // why the lambda is mutable.
        return HttpResponse{200, std::exchange(reply, R"({"result":[]})")};
    };
}

std::string replyOf(Json rows) {
    return writeJson({{"result", std::move(rows)}});
}

/// Stands in for the server: keeps each row until a fetch names it as filed, and answers with the rest.
struct WaitingRows {
    Json rows = Json::array();
    /// The names that the fetches gave.
    std::vector<std::string> named;

    explicit WaitingRows(Phone& phone, Json waiting = Json::array()) : rows(std::move(waiting)) {
        // The interceptor keeps a pointer to this object, so the object must stay where it is, and
        // exist, for as long as the phone fetches.
        phone.link.intercept = [this](const HttpRequest& request) -> std::optional<HttpResponse> {
            if (request.url.find("getveskesio") == std::string::npos) return std::nullopt;
            const Json body = parseJson(request.body);
            // Names are taken off before the answer is made. With row1 and row2 waiting, a fetch
            // that names row1 gets row2 alone. A row that is never named comes again with every
            // fetch.
            for (const Json& name : elements(member(body, "filed"))) {
                named.push_back(name.get<std::string>());
                Json kept = Json::array();
                for (Json& row : rows) {
                    if (row["objectId"] != name) kept.push_back(std::move(row));
                }
                rows = std::move(kept);
            }
            return HttpResponse{200, replyOf(rows)};
        };
    }
};

// Sets the flag anew for each fetch and then gives the reply, its reading and its filing one
// simulated second. Rows filed here are named by the next call at the earliest, so a test that
// wants the server emptied calls this twice.
void fetch(World& world, Phone& phone) {
    phone.state().recent.systemresumeviable = true;
    phone.app().missed.getRecentPush();
    world.run(1s);
}

/// The veskmails that the home list holds, apart from the welcome.
std::vector<RecentEntry> veskmailsListed(Phone& phone) {
    std::vector<RecentEntry> mails;
    for (const RecentEntry& entry : phone.app().loadsave.loadVeskes()) {
        // Calls and contact requests carry another state than New, so they are left out as the
        // welcome is. The result holds copies and does not follow later changes of the list.
        if (entry.tmhandled == MailState::New && !entry.person().isApp()) mails.push_back(entry);
    }
    return mails;
}

TEST(Fetch, AFloodOfStrangersVeskmailsIsFiledWithOneSaveAndKeepsTheFriendsOne) {
    constexpr int kStrangers = 30, kEach = 100;
    Json rows = Json::array();
    for (int mail = 0; mail < kStrangers * kEach; ++mail)
        rows.push_back(veskmailFrom("stranger" + std::to_string(mail % kStrangers), "hi"));
    // Differs from the default steps, so that the last check can tell the friend's recording from
    // a stranger's.
    const std::vector<MailEvent> hello = {{"1", "10", "20", "B", "0", 0}, {"1", "10", "20", "E", "0", 90}};
    rows.push_back(veskmailFrom("bram", "from a friend", MailState::New, hello));
    World world;
    Phone& ada = world.socialUser(kAda);
    answerNextFetch(ada, replyOf(std::move(rows)));

    MemoryFiles& files = ada.hardware.files;
    // Used as a counter here: the stop is too far off to be reached, and what is missing from the
    // million afterwards is the number of changes made.
    files.changesBeforeStop = 1'000'000;
    fetch(world, ada);
    // Each veskmail's file, one save of the list, one wait for the disk and one note of the rows to name; and
    // the welcome veskmail, which a list that was never saved brings along.
    EXPECT_EQ(1'000'000 - *files.changesBeforeStop, (kStrangers * kEach + 1) + 1 + 1 + 1 + 1);

    const std::vector<RecentEntry> listed = veskmailsListed(ada);
    EXPECT_THAT(listed, SizeIs(kStrangers * kEach + 1));
    std::set<std::string> names;
    for (const RecentEntry& mail : listed) names.insert(mail.tmname);
    // A set drops duplicates, so equal sizes mean that no two veskmails share a file.
    EXPECT_EQ(names.size(), listed.size());
    EXPECT_TRUE(ada.sees("bram Sender"));
    const auto friends = std::ranges::find(listed, "bram", &RecentEntry::userid);
    ASSERT_NE(friends, listed.end());
    EXPECT_EQ(ada.app().loadsave.loadVeskmail(friends->tmname), hello);
}

TEST(Fetch, TheStripOfAFetchGoesOnceItsRowsAreFiled) {
    World world;
    Phone& ada = world.socialUser(kAda);
    WaitingRows server(ada, Json::array({veskmailFrom("bram", "hi"), veskmailFrom("carmen", "hello")}));
    fetch(world, ada);
    // The rows are filed within the fetch's own second; the strip gets three more to leave the
    // screen.
    world.run(3s);
    EXPECT_TRUE(ada.sees("bram Sender"));
    EXPECT_FALSE(ada.sees("GETTING MISSED VESKES"));
}

TEST(Fetch, AReplyOfMoreRowsThanAnyServerKeepsIsReadOnlyAsFarAsItsBound) {
    constexpr size_t kBound = 5000, kPast = 40;
    Json rows = Json::array();
    for (size_t mail = 0; mail < kBound + kPast; ++mail)
        rows.push_back(veskmailFrom("stranger" + std::to_string(mail % 30), "hi"));
    // Rows count from 0, so index 5000 is the first one past the bound. Its id is copied now
    // because the rows are moved into the reply below.
    const std::string firstPast = rows[kBound]["objectId"];
    World world;
    Phone& ada = world.socialUser(kAda);
    answerNextFetch(ada, replyOf(std::move(rows)));
    fetch(world, ada);
    world.run(2s);
    EXPECT_EQ(veskmailsListed(ada).size(), kBound);

    // Those past the bound are not named, so an honest server would hand them out again.
    std::vector<std::string> named;
    // Replaces the planted reply by a listener, so that the second fetch shows what the phone
    // claims to have filed.
    ada.link.intercept = [&named](const HttpRequest& request) -> std::optional<HttpResponse> {
        if (request.url.find("getveskesio") == std::string::npos) return std::nullopt;
        const Json body = parseJson(request.body);
        for (const Json& name : elements(member(body, "filed"))) named.push_back(textOr(name));
        return HttpResponse{200, R"({"result":[]})"};
    };
    fetch(world, ada);
    EXPECT_EQ(named.size(), kBound);
    EXPECT_EQ(std::ranges::count(named, firstPast), 0);
}

TEST(Fetch, AStopAtAnyMomentOfFilingLosesNothingAndFilesNothingTwice) {
    const Json rows = Json::array({
        veskmailFrom("carmen", "first"),
        veskmailFrom("dirk", "g1###Club", MailState::Invited),
        veskmailFrom("erin", RecentVesk::kContactRequest, MailState::None),
        veskmailFrom("bram", "second"),
    });
    // From the moment that the reply has come, its first change.
    for (int changes = 0;; ++changes) {
        World world;
        Phone& ada = world.socialUser(kAda);
        WaitingRows server(ada, rows);
        ada.hardware.files.changesBeforeStop = changes;
        fetch(world, ada);
        // Zero left means that the allowance was used up. It has to be read before the reset below
        // clears it, and it decides whether another round is needed.
        const bool stopped = *ada.hardware.files.changesBeforeStop == 0;
        ada.hardware.files.changesBeforeStop.reset();
        ada.restart();
        // The home screen fetches as it comes, and once more to name what that one filed.
        world.run(3s);
        fetch(world, ada);
        EXPECT_THAT(server.rows, IsEmpty()) << changes;

        const std::vector<RecentEntry>& home = ada.app().loadsave.loadVeskes();
        const auto count = [&](const char* id) { return std::ranges::count(home, id, &RecentEntry::userid); };
        EXPECT_EQ(count("carmen"), 1) << changes;
        EXPECT_EQ(count("bram"), 1) << changes;
        // The invitation is listed under the group's id, the part of "g1###Club" before the marks,
        // and not under its sender dirk.
        EXPECT_EQ(count("g1"), 1) << changes;
        EXPECT_EQ(count("erin"), 1) << changes;
        EXPECT_THAT(ada.app().loadsave.loadGroupVeskes(),
                    Contains(Field(&GroupRecentEntry::id, "g1")).Times(1))
            << changes;
        for (const char* sender : {"carmen", "bram"}) {
            const auto mail = std::ranges::find(home, sender, &RecentEntry::userid);
            // A missing entry has already failed the count above, and expectations do not end the
            // test, so the end must not be dereferenced here.
            if (mail != home.end()) {
                // Both default steps must be there: a listed veskmail whose file was written
                // halfway would show up here.
                EXPECT_THAT(ada.app().loadsave.loadVeskmail(mail->tmname), SizeIs(2)) << changes;
            }
        }
        // No veskmail lies unlisted.
        for (const std::string& name : ada.hardware.files.list(Folder::Documents)) {
            // The files are named after their sender, so this is the check in the other direction:
            // each file found must have an entry that points to it.
            if (name.starts_with("carmen") || name.starts_with("bram")) {
                EXPECT_THAT(home, Contains(Field(&RecentEntry::tmname, name))) << changes;
            }
        }
        // This round had changes to spare, so the filing ran to its end undisturbed and later
        // rounds would only repeat it.
        if (!stopped) break;
    }
}

TEST(Fetch, AFilingThatALogoutCutShortIsFiledAtTheNextSignIn) {
    constexpr int kMails = 500;
    World world;
    Phone& ada = world.socialUser(kAda);
    Json rows = Json::array();
    for (int mail = 0; mail < kMails; ++mail) rows.push_back(veskmailFrom("s" + std::to_string(mail), "hi"));
    WaitingRows server(ada, std::move(rows));
    ada.state().recent.systemresumeviable = true;
    ada.app().missed.getRecentPush();
    // Long enough to get the filing under way, too short to finish 500 mails.
    world.run(30ms);
    ada.app().signIn.logOut();
    world.run(1s);
    ASSERT_THAT(veskmailsListed(ada), IsEmpty());

    // Signing in again brings up a choice of accounts, so the test waits for that alert before it
    // answers with Ada's name.
    ada.app().signIn.doFacebookLogin();
    ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
    ada.answer(kAda);
    world.run(2s);
    EXPECT_THAT(veskmailsListed(ada), SizeIs(kMails));
}

TEST(Fetch, AReplyIsReadAwayFromTheFramesOneAtATimeAndALogoutMeanwhileDropsWhatWasRead) {
    World world;
    Phone& ada = world.socialUser(kAda);
    world.run(1s);
    VirtualWorkers& workers = ada.hardware.workers;
    WaitingRows server(ada, Json::array({veskmailFrom("bram", "first")}));
    int frames = 0;
    Lifetime watching;
    ada.app().engine.frameEnded.listen(watching, [&frames] { ++frames; });

    // While the workers are held, a reply that has arrived stays unread, which keeps the phone in
    // the state to be examined.
    workers.hold(true);
    fetch(world, ada);
    // Taken after the first fetch, so that any further request by the second call would change the
    // count.
    const size_t fetches = ada.link.sentTo("getveskesio").size();
    fetch(world, ada);
    EXPECT_EQ(ada.link.sentTo("getveskesio").size(), fetches) << "no second fetch while the reply is read";
    EXPECT_EQ(workers.underWay(), 1);
    EXPECT_THAT(veskmailsListed(ada), IsEmpty()) << "the reply came two seconds ago";
    // The two calls of fetch let two simulated seconds pass, in which the frames must not have
    // waited for the worker.
    EXPECT_GT(frames, 100) << "the phone went on meanwhile";
    workers.hold(false);
    world.run(1s);
    ASSERT_THAT(veskmailsListed(ada), SizeIs(1));

    server.rows.push_back(veskmailFrom("carmen", "second"));
    workers.hold(true);
    // This fetch also names bram's row, filed above, so the server drops it. Carmen's row comes in
    // the reply but is not filed before the logout.
    fetch(world, ada);
    ada.app().signIn.logOut();
    workers.hold(false);
    world.run(1s);
    EXPECT_THAT(veskmailsListed(ada), IsEmpty());
    ada.app().signIn.doFacebookLogin();
    ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
    ada.answer(kAda);
    world.run(2s);
    // Carmen's row was never named, so the server hands it out again after the sign-in. Bram's was
    // named and the logout emptied the phone's list, so it does not return.
    EXPECT_THAT(veskmailsListed(ada), ElementsAre(Field(&RecentEntry::userid, "carmen")));
}

TEST(Fetch, TheHomeListSavedAwayFromTheFramesGivesWayToAChangeMeanwhile) {
    World world;
    Phone& ada = world.socialUser(kAda);
    world.run(1s);
    VirtualWorkers& workers = ada.hardware.workers;
    WaitingRows server(ada, Json::array({veskmailFrom("bram", "first")}));
    fetch(world, ada);
    const RecentEntry bram = veskmailsListed(ada).at(0);
    const Json carmen = veskmailFrom("carmen", "second");
    server.rows.push_back(carmen);

    // The hold is placed, lifted and placed again to part two jobs of one fetch: the reading may
    // finish, and the saving that follows is caught.
    workers.hold(true);
    fetch(world, ada);
    workers.hold(false);
    world.runUntil([&] { return workers.underWay() == 0; });
    // The rows are read; the list's save is held.
    workers.hold(true);
    world.run(1s);
    ASSERT_EQ(workers.underWay(), 1);
    EXPECT_THAT(veskmailsListed(ada), SizeIs(2)) << "the list as it will be saved";
    // The held save still contains bram. Should it win over this removal, he would be back after
    // the restart.
    ada.app().recentLists.remove(bram);
    workers.hold(false);
    world.run(1s);
    fetch(world, ada);
    // Giving up the outdated save must not cost carmen her place: her row is named once a list
    // that holds her is stored.
    EXPECT_THAT(server.named, Contains(carmen["objectId"].get<std::string>()));
    ada.restart();
    EXPECT_THAT(veskmailsListed(ada), ElementsAre(Field(&RecentEntry::userid, "carmen")));
}

TEST(Fetch, AFetchedCallThatRingsWhenThePhoneStopsIsListedAsMissedAtTheNextStart) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Json call = veskmailFrom("bram", "Bram", MailState::None);
    // The helper dates its rows 600 seconds before the simulated epoch. A call has to be recent to
    // ring, so this one gets the present time.
    call["time"] = ada.app().device.clock.secondsSince1970();
    WaitingRows server(ada, Json::array({std::move(call)}));
    fetch(world, ada);
    ASSERT_TRUE(ada.hasAlert());
    EXPECT_THAT(server.named, IsEmpty()) << "a call that rings is named once it is answered";

    // Quits with the call unanswered, so neither the user nor the running app has settled it. The
    // minute that follows makes it too old to ring again.
    ada.quit();
    world.run(1min);
    ada.launch();
    world.run(3s);
    EXPECT_FALSE(ada.hasAlert());
    EXPECT_THAT(ada.app().loadsave.loadVeskes(),
                Contains(AllOf(Field(&RecentEntry::userid, "bram"),
                               Field(&RecentEntry::entrytype, EntryType::Missed))));
    // Listed as missed, the call counts as filed and can be named at last.
    fetch(world, ada);
    EXPECT_THAT(server.rows, IsEmpty());
}

// A phone's storage with room for small writes only: the lists, but no veskmail of a megabyte.
TEST(Fetch, OnAFullDiskAVeskmailIsNeitherListedNorNamedAndThePhoneSaysSoOnce) {
    // Even the bare values of one step take nine characters as text, so 12,000 steps come to at
    // least 108,000, above the 100,000 bytes that the disk will take below.
    const std::vector<MailEvent> long_(12'000, {"1", "40", "50", "M", "0", 10});
    World world;
    Phone& ada = world.socialUser(kAda);
    // In this order, so that a row that could be stored stands between those that could not.
    Json rows = Json::array({veskmailFrom("bram", "one", MailState::New, long_)});
    // A call without a recording to store, so it is filed on the full disk while its neighbours
    // are not.
    rows.push_back(veskmailFrom("dirk", "Dirk", MailState::None));
    rows.push_back(veskmailFrom("carmen", "two", MailState::New, long_));
    rows.push_back(veskmailFrom("erin", "three", MailState::New, long_));
    WaitingRows server(ada, std::move(rows));
    ada.hardware.files.refuses = [](const File&, size_t bytes) { return bytes > 100'000; };
    fetch(world, ada);
    // Names dirk's row and meets the three large ones again, which must not raise a second alert.
    fetch(world, ada);
    ASSERT_TRUE(ada.hasAlert());
    EXPECT_EQ(ada.alert().title, ada.tr(text::tTStorageFull));
    ada.answer(text::tBOk);
    EXPECT_FALSE(ada.hasAlert()) << "once";
    EXPECT_THAT(veskmailsListed(ada), IsEmpty());
    EXPECT_TRUE(ada.sees("dirk Sender"));
    EXPECT_EQ(server.rows.size(), 3u);

    ada.hardware.files.refuses = nullptr;
    fetch(world, ada);
    fetch(world, ada);
    EXPECT_THAT(veskmailsListed(ada), SizeIs(3));
    for (const RecentEntry& mail : veskmailsListed(ada))
        EXPECT_EQ(ada.app().loadsave.loadVeskmail(mail.tmname), long_);
    EXPECT_EQ(server.rows.size(), 0u);
}

// Were the rows named nonetheless, they would be lost; were they filed again, they would show twice.
TEST(Fetch, ListsThatCannotBeSavedLeaveTheirRowsToTheNextFetch) {
    World world;
    Phone& ada = world.socialUser(kAda);
    WaitingRows server(ada, Json::array({veskmailFrom("bram", "one"), veskmailFrom("carmen", "two")}));
    // Refuses the home list alone. The recordings can still be written, so the phone has files
    // whose entries it cannot keep.
    ada.hardware.files.refuses = [](const File& file, size_t) { return file.name == FileNames::veskesfile; };
    fetch(world, ada);
    fetch(world, ada);
    EXPECT_THAT(server.named, IsEmpty());
    ada.hardware.files.refuses = nullptr;
    fetch(world, ada);
    fetch(world, ada);
    // The same two rows came with several fetches, and still there are two entries, not four or
    // more.
    EXPECT_THAT(veskmailsListed(ada), SizeIs(2));
    EXPECT_THAT(server.rows, IsEmpty());
}

TEST(Fetch, RowsAreFiledInTheOrderInWhichTheyWereStoredWhateverTheOrderOfTheReply) {
    World world;
    Phone& ada = world.socialUser(kAda);
    // The older row is built first and so gets the earlier creation time. The reply then turns the
    // two round, and the list must still show the newer on top.
    const Json older = veskmailFrom("bram", "older"), newer = veskmailFrom("carmen", "newer");
    answerNextFetch(ada, replyOf(Json::array({newer, older})));
    fetch(world, ada);
    EXPECT_THAT(veskmailsListed(ada),
                ElementsAre(Field(&RecentEntry::userid, "carmen"), Field(&RecentEntry::userid, "bram")));
}

// As a phone of an earlier version left them, whose server handed each row out once.
TEST(Fetch, TwoKeptRepliesAreFiledInTheOrderInWhichTheyWereFetched) {
    World world;
    Phone& ada = world.socialUser(kAda);
    const std::string me = ada.state().me.user_id;
    MemoryFiles& files = ada.hardware.files;
    // Put straight into the phone's storage under the user's id. The numbers after the underscore
    // run against the order, 7 before 3, so the order has to come from the longer number in front.
    files.contents[{Folder::Documents, me + "fetched1700000000_7.reply"}] =
        replyOf(Json::array({veskmailFrom("bram", "first")}));
    files.contents[{Folder::Documents, me + "fetched1700000005_3.reply"}] =
        replyOf(Json::array({veskmailFrom("bram", "second", MailState::None)}));
    fetch(world, ada);
    const std::vector<RecentEntry>& home = ada.app().loadsave.loadVeskes();
    ASSERT_THAT(home, Contains(Field(&RecentEntry::userid, "bram")).Times(2));
    EXPECT_EQ(std::ranges::find(home, "bram", &RecentEntry::userid)->tmhandled, MailState::None)
        << "the later one is on top";
    // Replies that have been filed must be gone, or the next start would file them again.
    for (const std::string& name : files.list(Folder::Documents)) EXPECT_THAT(name, Not(EndsWith(".reply")));
}

/// Leaves a veskmail for the receiver whose only step is of about that many bytes.
void leave(World& world, Phone& from, Phone& to, size_t bytes) {
    const Json step = {{"mid", "1"}, {"maction", std::string(bytes, 'M')}, {"mtime", 0}};
    // Empty until the answer comes, which tells a request still under way from one that was
    // refused. The callback writes to this local, so the function must not return before it has
    // run.
    std::optional<bool> stored;
    from.app().cloud.createObject("RecentVesk",
                                  {{"userObjId", to.app().state.me.user_id},
                                   {"fromObjId", from.app().state.me.user_id},
                                   {"message", "mail"},
                                   {"tmhandled", "N"},
                                   {"veskmail", Json::array({step})}},
                                  [&](const CloudReply& reply) { stored = reply.ok(); });
    ASSERT_TRUE(world.runUntil([&] { return stored.has_value(); }));
    ASSERT_TRUE(*stored);
}

/// What the server holds for the phone's user, asked without naming anything.
Json waitingFor(World& world, Phone& phone) {
    Json rows;
    // An empty body names no row as filed, so asking does not change what the server holds.
    phone.app().cloud.run("getveskesio", Json::object(),
                          [&](const CloudReply& reply) { rows = reply.result(); });
    world.run(1s);
    return rows;
}

size_t fetchesOf(const Phone& phone) {
    return phone.link.sentTo("getveskesio").size();
}

bool lists(Phone& phone, const std::string& senderId) {
    return std::ranges::count(veskmailsListed(phone), senderId, &RecentEntry::userid) > 0;
}

std::string idOf(Phone& phone) {
    return phone.app().state.me.user_id;
}

// Two strangers leave the receiver a veskmail of 16 MiB each, and a friend one of 2 KB, which comes in the
// same answer.
TEST(Fetch, OnASlowLinkAFriendsVeskmailIsFiledByTheFirstFetchAndEveryRowInTheEnd) {
    // The strangers' 33.5 million bytes take about 34 seconds at the first speed and about 336 at
    // the second, within the ten minutes allowed below.
    for (const size_t bytesPerSecond : {1'000'000, 100'000}) {
        World world;
        Phone& ada = world.socialUser(kAda);
        Phone& bram = world.socialUser(kBram);
        Phone &sam = world.emailUser("Sam", "One"), &sue = world.emailUser("Sue", "Two");
        const std::string friendId = idOf(bram), samId = idOf(sam), sueId = idOf(sue);
        for (Phone* stranger : {&sam, &sue}) {
            leave(world, *stranger, ada, (16 << 20) - 1000);
            stranger->quit();
        }
        // The friend's is the newest, and filed first.
        world.run(1s);
        leave(world, bram, ada, 2000);
        // Set once the rows are left and for Ada's link alone, so the senders are not slowed.
        ada.link.bytesPerSecond = bytesPerSecond;
        const size_t before = fetchesOf(ada);
        ada.state().recent.systemresumeviable = true;
        ada.app().missed.getRecentPush();
        // Looked at every second, as the list is read from its file.
        const auto within = [&](Uptime limit, const std::function<bool()>& condition) {
            // Tests the condition before each second of simulated time and gives up once the limit
            // has passed.
            for (const Uptime end = world.loop.now() + limit; !condition(); world.run(1s)) {
                if (world.loop.now() >= end) return false;
            }
            return true;
        };
        // While the strangers' rows still come.
        ASSERT_TRUE(within(10s, [&] { return lists(ada, friendId); })) << bytesPerSecond;
        // A pull meanwhile would only bring the same rows again, and take half of the link.
        ada.state().recent.systemresumeviable = true;
        ada.app().missed.getRecentPush();
        // Exactly one request since the count was taken: the second pull joined the fetch under
        // way instead of starting its own.
        EXPECT_EQ(fetchesOf(ada), before + 1) << bytesPerSecond;
        EXPECT_FALSE(lists(ada, samId) || lists(ada, sueId)) << bytesPerSecond;
        ASSERT_TRUE(within(10min, [&] { return lists(ada, samId) && lists(ada, sueId); })) << bytesPerSecond;

        // The next fetch names them all, and none comes again.
        fetch(world, ada);
        fetch(world, ada);
        EXPECT_THAT(veskmailsListed(ada), SizeIs(3));
        EXPECT_EQ(veskmailsListed(ada).front().userid, friendId) << bytesPerSecond;
        EXPECT_THAT(waitingFor(world, ada), IsEmpty());
    }
}

// The reply is cut once some of it has come: the small row first, then the start of a large one.
TEST(Fetch, ARowThatCameWholeBeforeTheReplyWasCutIsFiledAndTheRestComesNextTime) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone &bram = world.socialUser(kBram), &sam = world.emailUser("Sam", "One");
    leave(world, sam, ada, 8 << 20);
    leave(world, bram, ada, 2000);
    int fetches = 0;
    ada.link.cutAfter = [&](const HttpRequest& request) -> std::optional<size_t> {
        // The counter goes up for these fetches alone, since the first test cuts the condition
        // short for other requests. Thus only the first fetch is cut, at 200,000 bytes: the 2000
        // byte row fits in, the one of 8 MiB does not.
        if (request.url.find("getveskesio") == std::string::npos || fetches++ > 0) return std::nullopt;
        return 200'000;
    };
    fetch(world, ada);
    EXPECT_TRUE(lists(ada, idOf(bram)));
    EXPECT_FALSE(lists(ada, idOf(sam)));
    // Names bram's row and brings sam's whole; the fetch after it names sam's.
    fetch(world, ada);
    fetch(world, ada);
    EXPECT_THAT(veskmailsListed(ada), SizeIs(2));
    EXPECT_THAT(waitingFor(world, ada), IsEmpty());
}

// Such rows cannot be named, so each is told from the others by a number of its own.
TEST(Fetch, VeskmailsThatTheServerGaveNoIdEachKeepAFileOfTheirOwn) {
    constexpr int kMails = 2000;
    Json rows = Json::array();
    for (int mail = 0; mail < kMails; ++mail) {
        Json row = veskmailFrom("bram", "hi");
        row.erase("objectId");
        rows.push_back(std::move(row));
    }
    World world;
    Phone& ada = world.socialUser(kAda);
    answerNextFetch(ada, replyOf(std::move(rows)));
    fetch(world, ada);
    EXPECT_THAT(veskmailsListed(ada), SizeIs(kMails));
}

TEST(Fetch, ABrokenOrHostileReplyFilesWhatCanBeRead) {
    // In the cut case carmen's object is closed before the text ends, so she is filed while the
    // half of bram's is dropped. In the nested case 200 open lists inside the row make it
    // unreadable, and as it is the sole row, nothing is listed.
    const struct {
        const char* name;
        std::string reply;
        std::vector<std::string> listed;
    } cases[] = {
        {"cut short",
         R"({"result":[{"fromObjId":"carmen","tmhandled":"N","veskmail":[]},{"fromObjId":"bra)",
         {"carmen"}},
        {"not a list", R"({"result":{"fromObjId":"carmen"}})", {}},
        {"rows that are no objects",
         R"({"result":[1,"x",null,{"fromObjId":"bram","tmhandled":"N"}]})",
         {"bram"}},
        {"deeply nested",
         R"({"result":[{"fromObjId":"bram","tmhandled":"N","x":)" + std::string(200, '[') +
             std::string(200, ']') + "}]}",
         {}},
        {"bad bytes",
         "{\"result\":[{\"fromObjId\":\"bram\",\"firstName\":\"\xff\",\"tmhandled\":\"N\"}]}",
         {"bram"}},
    };
    for (const auto& [name, reply, listed] : cases) {
        World world;
        Phone& ada = world.socialUser(kAda);
        answerNextFetch(ada, reply);
        fetch(world, ada);
        std::vector<std::string> senders;
        for (const RecentEntry& mail : veskmailsListed(ada)) senders.push_back(mail.userid);
        // Compares the whole list, so a sender too many fails just as a missing one does.
        EXPECT_EQ(senders, listed) << name;
    }
}

}  // namespace
}  // namespace quimbly::sim
