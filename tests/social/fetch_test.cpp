#include "core/records/record_json.h"
#include "engine/util/json.h"
#include "social/steps.h"

namespace quimbly::sim {
namespace {

using namespace testing;

Json veskmailFrom(const std::string& id, std::string message, MailState mail = MailState::New,
                  const std::vector<MailEvent>& steps = {{"1", "40", "50", "B", "0", 0},
                                                         {"1", "40", "50", "E", "0", 80}}) {
    Json row = {{"fromObjId", id},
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
        if (request.url.find("getveskesio") == std::string::npos) return std::nullopt;
        return HttpResponse{200, std::exchange(reply, R"({"result":[]})")};
    };
}

std::string replyOf(Json rows) {
    return writeJson({{"result", std::move(rows)}});
}

void fetch(World& world, Phone& phone) {
    phone.state().recent.systemresumeviable = true;
    phone.app().missed.getRecentPush();
    world.run(1s);
}

/// The veskmails that the home list holds, apart from the welcome.
std::vector<RecentEntry> veskmailsListed(Phone& phone) {
    std::vector<RecentEntry> mails;
    for (const RecentEntry& entry : phone.app().loadsave.loadVeskes()) {
        if (entry.tmhandled == MailState::New && !entry.person().isApp()) mails.push_back(entry);
    }
    return mails;
}

TEST(Fetch, AFloodOfStrangersVeskmailsIsFiledWithOneSaveAndKeepsTheFriendsOne) {
    constexpr int kStrangers = 30, kEach = 100;
    Json rows = Json::array();
    for (int mail = 0; mail < kStrangers * kEach; ++mail)
        rows.push_back(veskmailFrom("stranger" + std::to_string(mail % kStrangers), "hi"));
    const std::vector<MailEvent> hello = {{"1", "10", "20", "B", "0", 0}, {"1", "10", "20", "E", "0", 90}};
    rows.push_back(veskmailFrom("bram", "from a friend", MailState::New, hello));
    World world;
    Phone& ada = world.socialUser(kAda);
    answerNextFetch(ada, replyOf(std::move(rows)));

    MemoryFiles& files = ada.hardware.files;
    files.changesBeforeStop = 1'000'000;
    fetch(world, ada);
    // The kept reply, each veskmail's file, one save of the list, one wait for the disk and the kept reply's
    // removal; and the welcome veskmail, which a list that was never saved brings along.
    EXPECT_EQ(1'000'000 - *files.changesBeforeStop, 1 + (kStrangers * kEach + 1) + 1 + 1 + 1 + 1);

    const std::vector<RecentEntry> listed = veskmailsListed(ada);
    EXPECT_THAT(listed, SizeIs(kStrangers * kEach + 1));
    std::set<std::string> names;
    for (const RecentEntry& mail : listed) names.insert(mail.tmname);
    EXPECT_EQ(names.size(), listed.size());
    EXPECT_TRUE(ada.sees("bram Sender"));
    const auto friends = std::ranges::find(listed, "bram", &RecentEntry::userid);
    ASSERT_NE(friends, listed.end());
    EXPECT_EQ(ada.app().loadsave.loadVeskmail(friends->tmname), hello);
}

TEST(Fetch, AStopAtAnyMomentOfFilingLosesNothingAndFilesNothingTwice) {
    Json rows = Json::array({
        veskmailFrom("carmen", "first"),
        veskmailFrom("dirk", "g1###Club", MailState::Invited),
        veskmailFrom("erin", RecentVesk::kContactRequest, MailState::None),
        veskmailFrom("bram", "second"),
    });
    // From the moment that the reply is on the disk, its first change.
    for (int changes = 1;; ++changes) {
        World world;
        Phone& ada = world.socialUser(kAda);
        answerNextFetch(ada, replyOf(rows));
        ada.hardware.files.changesBeforeStop = changes;
        fetch(world, ada);
        const bool stopped = *ada.hardware.files.changesBeforeStop == 0;
        ada.hardware.files.changesBeforeStop.reset();
        ada.restart();

        const std::vector<RecentEntry>& home = ada.app().loadsave.loadVeskes();
        const auto count = [&](const char* id) { return std::ranges::count(home, id, &RecentEntry::userid); };
        EXPECT_EQ(count("carmen"), 1) << changes;
        EXPECT_EQ(count("bram"), 1) << changes;
        EXPECT_EQ(count("g1"), 1) << changes;
        EXPECT_EQ(count("erin"), 1) << changes;
        EXPECT_THAT(ada.app().loadsave.loadGroupVeskes(),
                    Contains(Field(&GroupRecentEntry::id, "g1")).Times(1))
            << changes;
        for (const char* sender : {"carmen", "bram"}) {
            const auto mail = std::ranges::find(home, sender, &RecentEntry::userid);
            if (mail != home.end()) {
                EXPECT_THAT(ada.app().loadsave.loadVeskmail(mail->tmname), SizeIs(2)) << changes;
            }
        }
        // Nothing is left kept, and no veskmail lies unlisted.
        for (const std::string& name : ada.hardware.files.list(Folder::Documents)) {
            EXPECT_THAT(name, Not(HasSubstr("fetched"))) << changes;
            if (name.starts_with("carmen") || name.starts_with("bram")) {
                EXPECT_THAT(home, Contains(Field(&RecentEntry::tmname, name))) << changes;
            }
        }
        if (!stopped) break;
    }
}

TEST(Fetch, AReplyWhoseFilingALogoutCutShortIsFiledAtTheNextSignIn) {
    constexpr int kMails = 500;
    World world;
    Phone& ada = world.socialUser(kAda);
    Json rows = Json::array();
    for (int mail = 0; mail < kMails; ++mail) rows.push_back(veskmailFrom("s" + std::to_string(mail), "hi"));
    answerNextFetch(ada, replyOf(std::move(rows)));
    ada.state().recent.systemresumeviable = true;
    ada.app().missed.getRecentPush();
    world.run(30ms);
    ada.app().signIn.logOut();
    world.run(1s);
    ASSERT_THAT(veskmailsListed(ada), IsEmpty());

    ada.app().signIn.doFacebookLogin();
    ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
    ada.answer(kAda);
    world.run(2s);
    EXPECT_THAT(veskmailsListed(ada), SizeIs(kMails));
}

TEST(Fetch, AFetchedCallThatRingsWhenThePhoneStopsIsListedAsMissedAtTheNextStart) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Json call = veskmailFrom("bram", "Bram", MailState::None);
    call["time"] = ada.app().device.clock.secondsSince1970();
    answerNextFetch(ada, replyOf(Json::array({std::move(call)})));
    fetch(world, ada);
    ASSERT_TRUE(ada.hasAlert());

    ada.quit();
    world.run(1min);
    ada.launch();
    world.run(3s);
    EXPECT_FALSE(ada.hasAlert());
    EXPECT_THAT(ada.app().loadsave.loadVeskes(),
                Contains(AllOf(Field(&RecentEntry::userid, "bram"),
                               Field(&RecentEntry::entrytype, EntryType::Missed))));
}

TEST(Fetch, ABrokenOrHostileReplyFilesWhatCanBeRead) {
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
        EXPECT_EQ(senders, listed) << name;
    }
}

}  // namespace
}  // namespace quimbly::sim
