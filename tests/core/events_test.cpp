// What one user causes for another: the push, the row, and what the receiver makes of them.

#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Two phones in one simulated world: Ada, who has a social id, and Noor, who signed up by email. A
// call can reach Noor in two ways, by a push while her app runs and by a row that she fetches, and
// many tests play these two against each other. They judge the result by the alert on show and by
// the codes from `filed`.
struct Events : ::testing::Test {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& noor = world.emailUser("Noor", "Jansen");
    const Person toNoor = noor.state().me.person();

    /// Returns whether push and row were accepted.
    bool send(Push push) {
        // Empty until the sender reports back, so `value()` throws and fails the test when no
        // outcome comes within the 200 ms run.
        std::optional<bool> accepted;
        ada.app().pushSender.sendPN(std::move(push), [&](bool outcome) { accepted = outcome; });
        world.run(200ms);
        return accepted.value();
    }
    /// Fetches Noor's rows as a resume would, while whatever rings goes on ringing.
    void fetchRows() {
        noor.state().recent.systemresumeviable = true;
        noor.app().missed.getRecentPush();
        world.run(1s);
    }
    void callWhileClosed() {
        // Quitting comes before sending, so that nothing rings at once and the call is left for
        // Noor's next start.
        noor.quit();
        send({.type = PushType::Live, .to = toNoor});
    }
    /// Keeps the answers of the service's clock to Noor until `answerClock`.
    void holdClock() {
        // Requests for the time are parked together with their handlers, while the others go on to
        // the usual server. A call fetched meanwhile stays undecided, since its age cannot be told
        // without the clock.
        noor.link.server = [this](const HttpRequest& request, HttpHandler reply) -> Callback {
            if (request.url.find("/time/") == std::string::npos) return server_(request, std::move(reply));
            heldClock_.emplace_back(request, std::move(reply));
            return {};
        };
    }
    void answerClock() {
        // The usual server is put back first, so that requests made while the held ones are being
        // answered are not parked again. `std::exchange` empties the list before the loop walks
        // its old content, so the handlers cannot change what is being walked.
        noor.link.server = server_;
        for (auto& [request, reply] : std::exchange(heldClock_, {})) server_(request, std::move(reply));
    }
    /// The codes of Noor's entries about others, newest first.
    std::vector<std::string> filed() {
        std::vector<std::string> codes;
        for (const RecentEntry& entry : noor.app().loadsave.loadVeskes()) {
            // A code is the entry's type followed by its handled state: "T-" is a vesk held, "M-"
            // a missed call and "MN" a new veskmail. Entries whose `userid` has fewer than two
            // characters are left out.
            if (entry.userid.size() > 1) codes.push_back(toCode(entry.entrytype) + toCode(entry.tmhandled));
        }
        return codes;
    }

private:
    // Copied before a test can replace the server. It must stay declared after `noor`, since
    // members are initialised in the order of their declaration.
    const Link::Server server_ = noor.link.server;
    std::vector<std::pair<HttpRequest, HttpHandler>> heldClock_;
};

TEST_F(Events, APushGoesToTheObjectIdOfSomebodyWithoutASocialId) {
    Person found = toNoor;
    // An `fbid` of "0" means that there is no social id, so the push is addressed by object id,
    // which is the one tag in the expected body.
    found.fbid = "0";
    ASSERT_TRUE(send({.type = PushType::Live, .to = found, .text = kAda}));
    EXPECT_EQ(noor.alert().message, noor.tr(text::tMVesk, "Noor", "Ada"));

    const Json custom{{"fb", "1001"},      {"fi", ada.state().me.user_id},
                      {"full", kAda},      {"first", "Ada"},
                      {"tofirst", "Noor"}, {"ttype", "T"},
                      {"ft", "F"},         {"fu", "LINDQVIST"}};
    // The whole body is compared, so a field added or lost fails here. The text of the push stands
    // in it twice, as `msg` and as the alert of the payload.
    const Json expected{
        {"platform", {0, 1}},  {"msg", kAda},
        {"sound", "ta.mp3"},   {"badge", "+1"},
        {"tags", {toNoor.id}}, {"payload", {{"alert", kAda}, {"sound", "ta.mp3"}, {"custom", custom}}}};
    EXPECT_EQ(parseJson(ada.link.sentTo("/push/all").at(0).body), expected);
}

TEST_F(Events, ACallGreetsWhoeverIsSignedInWhateverThePushCallsThem) {
    Person addressed = toNoor;
    addressed.first = "Dear customer";
    ASSERT_TRUE(send({.type = PushType::Live, .to = addressed}));
    // Proves that the odd name did travel with the push, so the "Noor" in the alert must come from
    // the receiving phone.
    ASSERT_EQ(parseJson(ada.link.sentTo("/push/all").at(0).body)["payload"]["custom"]["tofirst"],
              "Dear customer");
    EXPECT_EQ(noor.alert().message, noor.tr(text::tMVesk, "Noor", "Ada"));
}

TEST_F(Events, TheSenderLearnsOfEachFailureAndAFailedPushLeavesNoRow) {
    const Push mail{.type = PushType::Mail, .to = toNoor, .moves = {{}}};
    // A scripted answer is used up by one request. The push fails twice, first without a given
    // response and then with 503, and no row is sent either time, as the row follows an accepted
    // push.
    ada.link.answer("/push/all");
    EXPECT_FALSE(send(mail));
    ada.link.answer("/push/all", {503});
    EXPECT_FALSE(send(mail));
    EXPECT_THAT(ada.link.sentTo("RecentVesk"), IsEmpty());
    // Here the push is accepted and the row refused, which the sender learns as a failure too.
    ada.link.answer("RecentVesk", {500});
    EXPECT_FALSE(send(mail));

    // A clock that answers 0 does not spoil the send, but its time is not used: the row must carry
    // one from the loop's epoch or later.
    ada.link.answer("/time/0", {200, "[0]"});
    EXPECT_TRUE(send(mail));
    EXPECT_GE(parseJson(ada.link.sentTo("RecentVesk").back().body)["time"], EventLoop::kEpoch);
}

TEST_F(Events, OnlyOneCallRingsAtATimeAndOtherPushesOnlyMoveTheBadge) {
    send({.type = PushType::Mail, .to = toNoor});
    send({.type = PushType::ContactRequest, .to = toNoor});
    EXPECT_FALSE(noor.hasAlert());
    // After two pushes the badge stands at 1, not 2.
    EXPECT_EQ(noor.hardware.system.badge(), 1);

    // The secret call comes first and rings. The ordinary call after it adds no alert, so title
    // and channel are those of the first, and the partner's username is "-" instead of Ada's.
    send({.type = PushType::SecretLive, .to = toNoor, .stChannel = "77"});
    send({.type = PushType::Live, .to = toNoor});
    ASSERT_THAT(noor.hardware.dialogs.queue, SizeIs(1));
    EXPECT_EQ(noor.alert().title, noor.tr(text::tTSecretVesk));
    noor.answer(text::tBVesk);
    EXPECT_EQ(noor.state().handoff.stChannel, "77");
    EXPECT_EQ(noor.state().handoff.partner.username, "-");
}

TEST_F(Events, APushPollThatTheServerCutsShortIsPolledAgainAndMissesNothing) {
    // Gives both phones time to have a poll waiting at the server.
    world.run(1s);
    int early = 0;
    while (world.server.answerAHeldPollEarly()) ++early;
    EXPECT_EQ(early, 2) << "each phone's poll for pushes";
    // Sent right after the cut, so it rings only if Noor's phone polls again.
    send({.type = PushType::Live, .to = toNoor});
    EXPECT_TRUE(noor.hasAlert());
}

TEST_F(Events, RequestsReplaceEachOtherWhileVeskmailsAllStay) {
    // Noor has to have asked first, since a confirmation from somebody she did not ask is ignored.
    noor.app().contacts.addFav(ContactEntry::of(ada.state().me.person(), Relation::Requested));
    noor.quit();
    const std::vector<MailEvent> moves{{"1", "2", "3", "B", "0", 4}};
    // Five pushes end as three entries. Both mails stay, while of the two calls and the
    // confirmation just the last is left, hence the single "C-" on top.
    for (const PushType type :
         {PushType::Live, PushType::Live, PushType::Mail, PushType::Mail, PushType::ContactConfirmed}) {
        send(
            {.type = type, .to = toNoor, .moves = type == PushType::Mail ? moves : std::vector<MailEvent>()});
    }
    noor.restart();
    EXPECT_THAT(filed(), ElementsAre("C-", "MN", "MN"));
    std::vector<RecentEntry> mails = noor.state().recent.myVeskes;
    // Keeps Ada's two mails, dropping what is not new mail as well as entries of the app itself.
    std::erase_if(mails, [](const RecentEntry& entry) {
        return entry.tmhandled != MailState::New || entry.person().isApp();
    });
    ASSERT_THAT(mails, SizeIs(2));
    // Separate file names keep the second mail from overwriting the first.
    EXPECT_NE(mails[0].tmname, mails[1].tmname);
    EXPECT_EQ(noor.app().loadsave.loadVeskmail(mails[1].tmname), moves);
    EXPECT_EQ(noor.app().loadsave.loadContacts().at(2).favind, Relation::Contact);
}

TEST_F(Events, OnlyThePersonAskedBecomesAContactByConfirming) {
    const Person asker = ada.state().me.person();
    // Reads the stored list at each use, so it shows what the latest fetch has saved.
    const auto contact = [&] { return Contacts::isFav(noor.app().loadsave.loadContacts(), asker); };
    // What Noor has of Ada before the confirmation comes, and what she has after it.
    const struct {
        std::optional<Relation> before;
        bool listed;
    } cases[] = {{std::nullopt, false}, {Relation::Contact, false}, {Relation::Requested, true}};
    for (const auto& [before, listed] : cases) {
        // The contact is reset for each round but the filed entries are not, so the one case that
        // files something has to come last.
        noor.app().contacts.removeFav(asker);
        if (before) noor.app().contacts.addFav(ContactEntry::of(asker, *before));
        send({.type = PushType::ContactConfirmed, .to = toNoor});
        fetchRows();
        EXPECT_EQ(filed(), listed ? std::vector<std::string>{"C-"} : std::vector<std::string>{});
        EXPECT_EQ(contact() ? std::optional(contact()->favind) : std::nullopt,
                  before ? std::optional(Relation::Contact) : std::nullopt);
    }
}

TEST_F(Events, AFetchedCallRingsOnlyWhenItIsFrom0To39SecondsOldByTheServersClock) {
    constexpr UnixTime kNow = EventLoop::kEpoch + 1000;
    // The edges of the range: 39 is the last age to ring and 40 the first not to. A negative age
    // is a row dated ahead of the clock, here by a second and by a day, and does not ring.
    const std::pair<UnixTime, bool> cases[] = {
        {0, true}, {39, true}, {40, false}, {-1, false}, {-86400, false}};
    for (const auto& [age, rings] : cases) {
        // The age is part of the caller's id, so that each round has an entry of its own to count.
        const Json row{{"fromObjId", "caller" + std::to_string(age)},
                       {"fromFbUser", "0"},
                       {"firstName", "Cas"},
                       {"fullName", "Cas Caller"},
                       {"time", kNow - age},
                       {"tmhandled", "-"},
                       {"message", ""}};
        const HttpResponse rows{200, writeJson({{"result", {row}}})};
        // The clock counts ten million units to the second and puts the number in an array, so a
        // time of 1 second would be sent as [10000000].
        const HttpResponse clock{200, "[" + std::to_string(kNow * 10'000'000) + "]"};
        noor.link.intercept = [&](const HttpRequest& request) -> std::optional<HttpResponse> {
            if (request.url.find("getveskesio") != std::string::npos) return rows;
            if (request.url.find("/time/0") != std::string::npos) return clock;
            return std::nullopt;
        };
        fetchRows();
        EXPECT_EQ(noor.hasAlert(), rings) << age;
        // Declining files the call as missed and clears the alert for the next round. Calls that
        // did not ring are filed without it, so each case ends with exactly one entry.
        if (noor.hasAlert()) noor.answer(text::tBNoThanks);
        EXPECT_EQ(std::ranges::count(noor.state().recent.myVeskes, "caller" + std::to_string(age),
                                     &RecentEntry::userid),
                  1)
            << age;
    }
}

TEST_F(Events, AFetchedCallIsMissedWhenDeclinedOrWhenTheClockFails) {
    callWhileClosed();
    noor.restart();
    // A call is in no list while it rings, because it is not yet decided; declining files it.
    EXPECT_THAT(filed(), IsEmpty());
    noor.answer(text::tBNoThanks);
    EXPECT_THAT(filed(), ElementsAre("M-"));

    callWhileClosed();
    // Without an answer from the clock the age of the call is unknown, so it does not ring.
    noor.link.answer("/time/0");
    noor.restart();
    EXPECT_FALSE(noor.hasAlert());
}

TEST_F(Events, AFreshCallFromThePartnerOfAVeskThatHasJustEndedIsMissed) {
    world.liveVesk(ada, noor);
    ada.leaveVesk();
    noor.answer(text::tBOk);
    noor.waitFor(scene::veskopen);
    world.run(500ms);
    ASSERT_THAT(filed(), ElementsAre("T-"));

    // Only the fetch is to learn of the call.
    noor.link.answer(noor.app().settings.pushUrl + "/poll");
    // The failing answer is set up before the links are dropped, so that the poll which replaces
    // the cut one runs into it and the push comes too late to ring first.
    noor.link.dropAll();
    // The sound may have been heard earlier in the test, so the count is compared with this one
    // and not with zero.
    const int rings = noor.timesHeard("sounds/ta.mp3");
    send({.type = PushType::Live, .to = toNoor});
    fetchRows();
    EXPECT_FALSE(noor.hasAlert());
    EXPECT_EQ(noor.timesHeard("sounds/ta.mp3"), rings);
    EXPECT_THAT(filed(), ElementsAre("M-", "T-"));
}

TEST_F(Events, ACallFromThePartnerOfALiveVeskRaisesNoAlert) {
    world.liveVesk(ada, noor);
    // The calls cross, so that both phones are tested as the receiver.
    noor.app().pushSender.sendPN({.type = PushType::Live, .to = ada.state().me.person()});
    send({.type = PushType::Live, .to = toNoor});
    world.run(1s);
    EXPECT_FALSE(ada.hasAlert());
    EXPECT_FALSE(noor.hasAlert());
    EXPECT_TRUE(ada.shows(scene::veskactive) && noor.shows(scene::veskactive));
}

TEST_F(Events, AFetchedCallDoesNotRingOverAnotherAlert) {
    Phone& bram = world.socialUser(kBram);
    for (Phone* second : {&ada, &bram}) {
        callWhileClosed();
        // The clock takes three seconds, so the fetched call is still undecided when the push of
        // `second` rings. The four seconds run below let the clock's answer come in on top of that
        // alert.
        noor.link.holdUp = [](const HttpRequest& request) {
            return request.url.find("/time/") != std::string::npos ? 3s : 0s;
        };
        noor.restart();
        second->app().pushSender.sendPN({.type = PushType::Live, .to = toNoor});
        world.run(4s);
        EXPECT_THAT(noor.hardware.dialogs.queue, SizeIs(1));
        // Ada's first call is the very one that rings, unless Bram got in between.
        EXPECT_THAT(filed(), SizeIs(second == &bram ? 1 : 0));
    }
}

TEST_F(Events, ACallThatRangByPushIsNotRungAgainOnceDeclinedNorMissedWhileItRings) {
    send({.type = PushType::Live, .to = toNoor, .text = kAda});
    noor.answer(text::tBNoThanks);
    // The resume fetches the row of the call just declined, which must neither ring nor be filed a
    // second time.
    noor.suspendAndResume();
    world.run(1s);
    EXPECT_FALSE(noor.hasAlert());
    EXPECT_THAT(filed(), ElementsAre("M-"));

    // A new call, once the declined one has been quiet for a while.
    world.run(10s);
    // This call rings by push and is fetched as well, then accepted, so the one "M-" is still that
    // of the first call.
    send({.type = PushType::Live, .to = toNoor, .text = kAda});
    fetchRows();
    noor.answer(text::tBVesk);
    EXPECT_THAT(filed(), ElementsAre("M-"));
}

TEST_F(Events, ACallFetchedWhileItRingsByPushIsMissedOnceWhenDeclined) {
    send({.type = PushType::Live, .to = toNoor, .text = kAda});
    // The row is that of the ringing call. Filing it now would list a call as missed that may
    // still be accepted.
    fetchRows();
    EXPECT_THAT(filed(), IsEmpty());

    noor.answer(text::tBNoThanks);
    EXPECT_THAT(filed(), ElementsAre("M-"));
    // Fetches the same row once more, now that the call has been declined; the entry must not
    // double.
    noor.suspendAndResume();
    world.run(1s);
    EXPECT_FALSE(noor.hasAlert());
    EXPECT_THAT(filed(), ElementsAre("M-"));
}

TEST_F(Events, ACallWhosePushRingsWhileItsRowWaitsForTheClockIsMissedWhenDeclined) {
    // The row is fetched at once but waits four seconds for the clock, while the push comes after
    // two. So the alert is up before the row is decided, and the row must be recognised as the
    // same call.
    noor.link.holdUp = [](const HttpRequest& request) {
        if (request.url.find("/poll") != std::string::npos) return 2s;
        return request.url.find("/time/") != std::string::npos ? 4s : 0s;
    };
    noor.restart();  // So that its next poll for pushes is held up too.
    send({.type = PushType::Live, .to = toNoor, .text = kAda});
    fetchRows();
    world.run(5s);
    ASSERT_THAT(noor.hardware.dialogs.queue, SizeIs(1));
    EXPECT_THAT(filed(), IsEmpty());

    noor.answer(text::tBNoThanks);
    EXPECT_THAT(filed(), ElementsAre("M-"));
}

TEST_F(Events, AFetchedCallThatComesWhileAnAcceptedOneWaitsIsMissedUnlessItIsThatOne) {
    Phone& bram = world.socialUser(kBram);
    for (Phone* second : {&ada, &bram}) {
        callWhileClosed();
        holdClock();
        noor.restart();
        second->app().pushSender.sendPN({.type = PushType::Live, .to = toNoor});
        world.run(1s);
        ASSERT_THAT(noor.hardware.dialogs.queue, SizeIs(1));

        // Accepted, and the clock answers before the screen on show has taken the call up.
        const AlertHandler accept = std::move(noor.hardware.dialogs.queue.front().second);
        // The handler was taken out of the queue to be called by hand, so that no world time
        // passes between accepting and the clock's answer.
        noor.hardware.dialogs.queue.pop_front();
        accept(1);
        // Without latency the clock's answer is there ahead of the change of screen. The old value
        // is put back at once, so that the rest of the test runs as usual.
        const Millis latency = std::exchange(noor.link.latency, 0ms);
        answerClock();
        noor.link.latency = latency;
        world.run(2s);

        EXPECT_TRUE(noor.shows(scene::veskactive));
        EXPECT_FALSE(noor.hasAlert());
        // With Ada as `second` the fetched call is the accepted one and nothing is missed. With
        // Bram, Ada's fetched call is another one and is filed. Ada's round must come first, as
        // its count of 0 would not hold after Bram's.
        EXPECT_EQ(std::ranges::count(filed(), "M-"), second == &bram ? 1 : 0)
            << second->state().me.fb_full_name;
        noor.leaveVesk();
    }
}

TEST_F(Events, AFetchedCallThatComesWhileAnAcceptedOneWaitsForTheSignInIsMissed) {
    Phone& bram = world.socialUser(kBram);
    callWhileClosed();
    holdClock();
    noor.restart();
    bram.app().pushSender.sendPN({.type = PushType::Live, .to = toNoor});
    world.run(1s);
    ASSERT_THAT(noor.hardware.dialogs.queue, SizeIs(1));

    // Bram's call is accepted while the phone signs in anew, and Ada's fetched one is decided meanwhile.
    noor.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/login") != std::string::npos ? 5s : 0s;
    };
    // The login is held up for five seconds, so the call accepted next has to wait. The clock
    // answers one second into that wait, when no vesk is live and no alert is up.
    noor.app().signIn.doParseLogin();
    noor.answer(text::tBVesk);
    world.run(1s);
    answerClock();
    world.run(1s);
    EXPECT_FALSE(noor.hasAlert());
    EXPECT_THAT(filed(), ElementsAre("M-"));

    // Outlasts the login, after which the accepted call goes ahead with Bram as the partner.
    world.run(5s);
    EXPECT_TRUE(noor.shows(scene::veskactive));
    EXPECT_EQ(noor.state().handoff.partner.id, bram.state().me.user_id);
}

TEST_F(Events, SecretCallsAreToldApartByTheirChannels) {
    Phone& bram = world.socialUser(kBram);
    // Neither caller is named in a secret call, so the channel is all that tells these two apart.
    // The first to come, "77", rings.
    send({.type = PushType::SecretLive, .to = toNoor, .stChannel = "77"});
    bram.app().pushSender.sendPN({.type = PushType::SecretLive, .to = toNoor, .stChannel = "88"});
    world.run(200ms);
    fetchRows();

    std::vector<std::string> missed;
    for (const RecentEntry& entry : noor.app().loadsave.loadVeskes()) {
        if (entry.person().isAnonymous()) missed.push_back(entry.username);
    }
    // An anonymous entry has the channel as its username. "77" is absent because it is still
    // ringing, not missed.
    EXPECT_THAT(missed, ElementsAre("88"));
    noor.answer(text::tBVesk);
    EXPECT_EQ(noor.state().handoff.stChannel, "77");
}

TEST_F(Events, GroupActivityOutlivesARestartAndIsDeletedPerGroup) {
    const auto file = [&](const char* group) {
        RecentEntry mail = RecentEntry::of(ada.state().me.person(), EntryType::Group, 0, MailState::GroupNew);
        mail.tmname = std::string(group) + ".json";
        // An empty mail is enough here, as the test just looks at whether its file exists.
        noor.app().loadsave.saveVeskmail({}, mail.tmname);
        noor.app().recentLists.updateGroupVeskes({group, group}, mail);
        noor.restart();
    };
    file("first");
    file("second");
    noor.app().groups.leave("second");
    // Leaving a group takes its entry and its mail file with it, while those of the other group
    // stay.
    ASSERT_THAT(noor.app().loadsave.loadGroupVeskes(), SizeIs(2));
    EXPECT_EQ(noor.state().recent.tgVeskes[0].id, "first");
    EXPECT_TRUE(noor.hardware.files.exists({Folder::Documents, "first.json"}));
    EXPECT_FALSE(noor.hardware.files.exists({Folder::Documents, "second.json"}));
}

TEST_F(Events, PeopleWithoutASocialIdDoNotReplaceEachOther) {
    for (const char* id : {"one", "two"}) {
        // Both people have the same default social id, so entries matched by that alone would
        // replace each other and leave one.
        noor.app().recentLists.updateVeskes(RecentEntry::of({.id = id}, EntryType::Held, 0));
    }
    EXPECT_THAT(filed(), ElementsAre("T-", "T-"));
}

// A long reply is filed in parts, its small rows first, so entries do not come in the order of their times.
TEST_F(Events, TheHomeListIsNewestFirstWhateverOrderItsEntriesAreFiledIn) {
    const UnixTime now = noor.state().serverTime;
    const auto entry = [](const char* id, EntryType type, UnixTime seconds) {
        RecentEntry made = RecentEntry::of({.id = id}, type, seconds,
                                           type == EntryType::Held ? MailState::None : MailState::New);
        // Id and time make the file name, so that no two of these mails share one.
        if (type == EntryType::Missed) made.tmname = std::string(id) + std::to_string(seconds) + ".json";
        return made;
    };
    const std::vector<std::vector<RecentEntry>> filings{
        {entry("bram", EntryType::Missed, now - 10)},
        // Of equal times the later filed is on top.
        {entry("sam", EntryType::Missed, now - 100), entry("sue", EntryType::Missed, now - 50),
         entry("uma", EntryType::Missed, now - 50)},
        {entry("tia", EntryType::Held, now - 50)},
        // A vesk held earlier than the one listed does not take its place.
        {entry("ted", EntryType::Held, now - 40)},
        {entry("ted", EntryType::Held, now - 60)},
        // A time ahead of every clock counts as now, and stays no longer on top than that.
        {entry("eve", EntryType::Missed, now + 86'400)},
        {entry("fay", EntryType::Missed, now)},
    };
    for (const std::vector<RecentEntry>& entries : filings) {
        std::vector<RecentLists::Filing> filing;
        for (const RecentEntry& each : entries) filing.push_back({each});
        // Each inner list goes in as a single filing, so order within a batch is tested as well as
        // order between batches.
        noor.app().recentLists.file(std::move(filing));
    }
    std::vector<std::pair<std::string, UnixTime>> listed;
    for (const RecentEntry& each : noor.app().loadsave.loadVeskes()) {
        if (each.userid.size() > 1) listed.emplace_back(each.userid, each.veskseconds);
    }
    using Listed = std::pair<std::string, UnixTime>;
    // Eve's time of a day ahead is cut to `now`, so she ties with Fay, who was filed later and
    // stands above her. At `now - 50` Tia was filed last, then Uma, then Sue. Ted keeps `now -
    // 40`, as his vesk of `now - 60` is the older one.
    EXPECT_THAT(listed, ElementsAre(Listed("fay", now), Listed("eve", now), Listed("bram", now - 10),
                                    Listed("ted", now - 40), Listed("tia", now - 50), Listed("uma", now - 50),
                                    Listed("sue", now - 50), Listed("sam", now - 100)));
}

TEST(Realtime, KeepsOrderOnAJitteryLinkAndResumesABrokenPoll) {
    World world;
    Phone& sender = world.addPhone();
    Phone& listener = world.addPhone();
    sender.link.jitter = listener.link.jitter = 80ms;
    std::vector<int> sent, heard;
    listener.app().connection.subscribe("a/b c", {[&](const Json& message) { heard.push_back(message); }});
    world.run(500ms);

    for (int n = 0; n < 40; ++n) {
        // `emplace_back` returns the new element, so what is published is also what is recorded.
        sender.app().connection.publish("a/b c", sent.emplace_back(n));
        // The listener is cut off for the 21 rounds from 10 to 30, about 840 ms, and has to catch
        // up on what was published meanwhile.
        listener.link.setUp(n < 10 || n > 30);
        world.run(40ms);
    }
    world.run(10s);
    // Comparing the whole lists shows loss, repetition and wrong order alike.
    EXPECT_EQ(heard, sent);
}

TEST(MusicToken, IsRenewedOnlyTenMinutesBeforeItRunsOut) {
    World world;
    Phone& phone = world.addPhone();
    phone.quit();
    // The token lasts 660 seconds, so ten minutes before its end is 60 seconds after it was
    // fetched. The check at 40 seconds leaves it, with 620 to go, and the one at 80 seconds renews
    // it, with 580 to go.
    phone.link.answer("/api/token", {200, R"({"access_token":"t","expires_in":660})"});
    // Cleared while the app is closed, so that the first request counted is the one made on
    // restart.
    phone.link.sent.clear();
    phone.restart();
    for (const size_t requests : {1, 2}) {
        world.run(40s);
        phone.app().music.checkSpotifyToken();
        EXPECT_THAT(phone.link.sentTo("/api/token"), SizeIs(requests));
    }
}

TEST_F(Events, ADeclinedCallerRingsAgainOnlyOnceTheirPushesHaveStopped) {
    Phone& bram = world.socialUser(kBram);
    const auto call = [this](Phone& from) {
        from.app().pushSender.sendPN(
            {.type = PushType::Live, .to = toNoor, .text = from.state().me.fb_full_name});
    };
    for (int n = 0; n < 20; ++n) call(ada);
    world.run(1s);
    ASSERT_THAT(noor.hardware.dialogs.queue, SizeIs(1));
    noor.answer(text::tBNoThanks);

    // Ada's pushes go on, and somebody else's call rings meanwhile.
    std::vector<std::string> rang;
    // Ada's pushes are a second apart, so she is not quiet for long enough to ring again, however
    // long ago she was declined. Bram's single call in round 15 shows that the silence holds for
    // her and not for others.
    for (int second = 0; second < 30; ++second) {
        call(ada);
        if (second == 15) call(bram);
        world.run(1s);
        while (noor.hasAlert()) {
            rang.push_back(noor.alert().message);
            noor.answer(text::tBNoThanks);
        }
    }
    EXPECT_THAT(rang, ElementsAre(noor.tr(text::tMVesk, "Noor", "Bram")));

    // More than ten seconds without a push from Ada let her next call ring.
    world.run(11s);
    call(ada);
    world.run(1s);
    ASSERT_TRUE(noor.hasAlert());
    EXPECT_EQ(noor.alert().message, noor.tr(text::tMVesk, "Noor", "Ada"));
    // Ada's first call, Bram's, and Ada's after the pause: a push that raised no alert made no
    // sound either.
    EXPECT_EQ(noor.timesHeard("sounds/ta.mp3"), 3);
}

}  // namespace
}  // namespace quimbly::sim
