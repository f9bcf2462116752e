/*
 * Runs whole phones against a simulated server and follows a user through login, restart, logout
 * and the loss of a session. A test sets up phones in a World, steers their network through link,
 * lets simulated time pass with run, and then looks at the screen, the state, the stored files and
 * the requests sent. Nothing arrives until time has passed, so the calls to run between steps are
 * part of each scenario. Setting link.intercept to nullptr lets requests through to the server
 * again.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

TEST(SignIn, BothKindsOfUserAreSignedInAgainAtTheNextStart) {
    World world;
    for (Phone* phone : {&world.socialUser(kAda), &world.emailUser("Noor", "Jansen")}) {
        const Person before = phone->state().me.person();
        // Without this the tag requests of the first login would be counted as well, and the check
        // below is about the restart alone.
        phone->link.sent.clear();
        phone->restart();
        EXPECT_TRUE(phone->shows(scene::veskopen));
        EXPECT_FALSE(phone->hasAlert());
        EXPECT_FALSE(phone->sees("images/indconnect.png"));
        EXPECT_EQ(phone->state().me.user_id, before.id);
        EXPECT_EQ(phone->state().uSet.myFullName, before.full);
        EXPECT_THAT(phone->link.sentTo("/tag"), IsEmpty());
    }
}

TEST(SignIn, NoFileHoldsASecret) {
    World world;
    Phone& phone = world.emailUser("Noor", "Jansen");
    for (const auto& [file, bytes] : phone.hardware.files.contents) {
        EXPECT_THAT(bytes, Not(HasSubstr(World::kPassword))) << file.name;
        // An empty token would be found in any text and fail the check, so this also proves that
        // the phone holds a session.
        EXPECT_THAT(bytes, Not(HasSubstr(phone.app().cloud.sessionToken()))) << file.name;
    }
}

TEST(SignIn, TagsThatFailedAreRegisteredAtTheNextStart) {
    World world;
    Phone& phone = world.addPhone();
    // Status 202 does not count as registered, although it lies in the success range: the login
    // goes through, but both tags are sent again after the restart.
    phone.link.answer("/tag", {202});
    phone.tap("images/fblogo.png");
    world.run(100ms);
    phone.answer(kAda);
    world.run(2s);
    ASSERT_TRUE(phone.state().me.logged_in);

    phone.link.intercept = nullptr;
    phone.link.sent.clear();
    phone.restart();
    EXPECT_THAT(phone.link.sentTo("/tag"), SizeIs(2));
    EXPECT_FALSE(phone.state().me.do_install_update);
}

TEST(SignIn, ALoginThatSucceedsOnlyAtTheNextStartBringsTheTagsBack) {
    World world;
    Phone& phone = world.emailUser("Noor", "Jansen");
    phone.app().signIn.logOut();
    // The logout has already taken the tags away, and this login fails. Only the restart, with the
    // network restored, completes it, and the call at the end can reach the phone only if the tags
    // came back too.
    phone.link.answer("/login");
    phone.app().signIn.logIn("noor", World::kPassword, SignIn::Origin::LoginScreen, [](bool) {});
    world.run(1s);

    phone.link.intercept = nullptr;
    phone.restart();
    world.liveVesk(world.socialUser(kAda), phone);
}

TEST(SignIn, SomebodyWhoLoggedOutOfflineIsNotRungOnThatPhone) {
    for (const bool restarts : {false, true}) {
        World world;
        Phone& phone = world.socialUser(kBram);
        // Taken before the logout, which clears the identity that the caller needs as an address.
        const Person bram = phone.state().me.person();
        phone.link.setUp(false);
        // With the link down, the server cannot hear of this logout. The phone has to remember
        // what it still must take back, and do so either at the next start or within ten seconds
        // of being online again.
        phone.app().signIn.logOut();
        world.run(1s);
        phone.link.setUp(true);
        restarts ? phone.restart() : world.run(10s);

        world.socialUser(kAda).app().handoffs.requestLive(bram);
        world.run(1s);
        // Silence is the only sign that the call did not arrive, so the second of running time
        // before it matters.
        EXPECT_EQ(phone.timesHeard("sounds/ta.mp3"), 0) << restarts;
    }
}

TEST(SignIn, ACallThatIsAcceptedAfterTheLogoutIsNotTakenByTheNextUser) {
    World world;
    Phone& phone = world.socialUser(kBram);
    world.socialUser(kAda).app().handoffs.requestLive(phone.state().me.person());
    world.run(1s);
    phone.app().signIn.logOut();
    // The alert of the incoming call outlives the logout and is answered only now, when the user
    // it was meant for is gone. That answer must not linger and pull Carmen into the call once she
    // has signed in.
    phone.answer(text::tBVesk);

    phone.app().signIn.doFacebookLogin();
    world.run(100ms);
    phone.answer(kCarmen);
    world.run(3s);
    EXPECT_TRUE(phone.state().me.logged_in && phone.shows(scene::veskopen));
}

TEST(SignIn, ACancelledSocialLoginReturnsToTheChoice) {
    World world;
    Phone& phone = world.addPhone();
    phone.tap("images/fblogo.png");
    phone.waitFor(scene::veskopen);
    phone.answer(text::tBCancel);
    // Gives the cancelled login time to go back from veskopen, which was already showing behind
    // the dialog.
    world.run(1s);
    EXPECT_TRUE(phone.shows(scene::vesklogreg));
}

TEST(SignIn, AFailedCloudLoginReturnsToTheChoiceAndIsTriedAgainAtTheNextStart) {
    // No answer, too many failed logins, and a server too busy to check the password: none says that the
    // password is wrong.
    const HttpResponse failures[] = {
        {},
        {.status = 429, .body = R"({"code":100,"error":"Too many failed logins. Try again later."})"},
        {.status = 503, .body = R"({"code":100,"error":"The server is busy. Try again later."})"},
    };
    for (const HttpResponse& failure : failures) {
        World world;
        Phone& phone = world.emailUser("Noor", "Jansen");
        phone.link.answer("/login", failure);
        phone.restart();
        // The general error appears, not one about the password, since none of these answers
        // settles whether it is right.
        EXPECT_EQ(phone.alert().message, phone.tr(text::tLError)) << failure.status;
        phone.answer(text::tBOk);
        phone.waitFor(scene::vesklogreg);

        phone.link.intercept = nullptr;
        // Nobody types anything here, so the login can succeed only if the failure left the stored
        // password in place.
        phone.restart();
        EXPECT_TRUE(phone.state().me.logged_in) << failure.status;
    }
}

TEST(SignIn, AFailedSocialRequestIsRetriedBehindTheOverlay) {
    World world;
    Phone& phone = world.socialUser(kAda);
    // Only the profile request fails. The phone keeps its screen under the overlay and goes on
    // trying, so the overlay disappears within three seconds of the network working again, without
    // a tap.
    phone.link.answer("/me?");
    phone.restart();
    EXPECT_TRUE(phone.sees("images/indconnect.png"));
    phone.link.intercept = nullptr;
    world.run(3s);
    EXPECT_FALSE(phone.sees("images/indconnect.png"));
}

TEST(SignIn, LoggingOutEndsTheTokenAndTheCalls) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
    const Person callee = ada.state().me.person();
    ada.app().signIn.logOut();
    world.run(100ms);
    EXPECT_THAT(ada.link.sentTo("/logout"), SizeIs(1));
    // With no secret left, the restart at the end has nothing to sign in with and must show the
    // choice.
    EXPECT_THAT(ada.hardware.credentials.secrets, IsEmpty());

    // Sent by Bram's phone straight to the person Ada was, as a caller with an old list would do
    // it.
    bram.app().pushSender.sendPN({.type = PushType::Live, .to = callee});
    world.run(1s);
    EXPECT_EQ(ada.timesHeard("sounds/ta.mp3"), 0);
    ada.restart();
    EXPECT_TRUE(ada.shows(scene::vesklogreg));
}

TEST(SignIn, AnotherUserGetsNeitherTheEarlierUsersListNorTheirCalls) {
    // The next person on the phone signs in either straight over the earlier one or after a logout.
    for (const bool logsOutFirst : {false, true}) {
        World world;
        // Creates the account that "noor" signs in to on the shared phone below. Her own phone is
        // not used further.
        world.emailUser("Noor", "Jansen");
        Phone& bram = world.socialUser(kBram);
        Phone& shared = world.socialUser(kAda);
        const Person ada = shared.state().me.person();
        shared.app().recentLists.updateVeskes(RecentEntry::of(bram.state().me.person(), EntryType::Held, 0));

        if (logsOutFirst) shared.app().signIn.logOut();
        shared.app().signIn.logIn("noor", World::kPassword, SignIn::Origin::LoginScreen, [](bool) {});
        world.run(1s);
        // Addressed to Ada, after Noor has taken over the phone, so an alert here would be a call
        // for the wrong user.
        bram.app().pushSender.sendPN({.type = PushType::Live, .to = ada});
        world.run(1s);
        EXPECT_EQ(shared.state().me.username, "noor") << logsOutFirst;
        EXPECT_FALSE(shared.sees(kBram)) << logsOutFirst;
        EXPECT_FALSE(shared.hasAlert()) << logsOutFirst;
        // The stored list is read as well as the screen, because a leftover row in the file would
        // show up again later.
        for (const RecentEntry& entry : shared.app().loadsave.loadVeskes()) {
            EXPECT_NE(entry.fullname, kBram) << logsOutFirst;
        }
    }
}

/// Sets a new password through the link that the server mails, which ends every session of the account.
void resetPassword(World& world, const std::string& email) {
    const auto outbox = world.server.dataDir() / "outbox";
    // Emptied first, so that the single file found afterwards is the mail of this request.
    std::filesystem::remove_all(outbox);
    // A separate phone asks for the reset, which leaves the phone under test unaware of it.
    world.addPhone().app().cloud.requestPasswordReset(email, {});
    world.run(500ms);
    std::ifstream file(std::filesystem::directory_iterator(outbox)->path());
    const std::string mail(std::istreambuf_iterator<char>(file), {});
    std::smatch link;
    // Splits the link at its question mark: the first group is the address to post to, the second
    // the query, which becomes the start of the form body. A failed ASSERT leaves only this
    // function, and the calling test goes on.
    ASSERT_TRUE(std::regex_search(mail, link, std::regex(R"((http://[^?\s]+)\?(\S+))")));
    world.server.handle({.method = "POST", .url = link[1], .body = link[2].str() + "&password=fresh"},
                        [](auto) {});
}

TEST(SessionEnd, APasswordResetElsewhereSignsThePhoneOutOnceAndSaysSo) {
    World world;
    Phone& noor = world.emailUser("Noor", "Jansen");
    const std::string id = noor.state().me.user_id;
    resetPassword(world, "noor@example.org");
    noor.link.sent.clear();

    // A burst of refusals, as a return to the app and a few calls make them.
    noor.suspendAndResume();
    for (const char* function : {"getgroups", "getuserids", "getpersonsc"})
        noor.app().cloud.run(function, {});
    world.run(2s);
    EXPECT_TRUE(noor.shows(scene::vesklogreg));
    // Several requests are refused at nearly the same time, yet only the first may end the session
    // and speak up. The rest must find it already ended.
    ASSERT_THAT(noor.hardware.dialogs.queue, SizeIs(1));
    EXPECT_EQ(noor.alert().title, noor.tr(text::tTSessionEnded));
    EXPECT_EQ(noor.alert().message, noor.tr(text::tMSessionEnded));

    // As a logout does it.
    EXPECT_FALSE(noor.state().me.logged_in);
    EXPECT_TRUE(noor.app().cloud.sessionToken().empty());
    EXPECT_THAT(noor.hardware.credentials.secrets, IsEmpty());
    for (const char* name : {FileNames::loginfile, FileNames::veskesfile}) {
        EXPECT_FALSE(noor.hardware.files.exists({Folder::Documents, name})) << name;
    }
    std::vector<std::string> removed;
    for (const HttpRequest& request : noor.link.sentTo("/tag/del")) removed.push_back(request.body);
    // The tag with the user's id has to be taken back too, or calls would go on reaching a phone
    // that is signed out.
    EXPECT_THAT(removed, Contains(HasSubstr(id)));

    noor.answer(text::tBOk);
    // The old password no longer works, so this also shows that the reset took effect and that
    // ending the session blocks no later login.
    noor.app().signIn.logIn("noor", "fresh", SignIn::Origin::LoginScreen, [](bool) {});
    world.run(2s);
    EXPECT_TRUE(noor.state().me.logged_in);
    EXPECT_FALSE(noor.hasAlert());
}

TEST(SessionEnd, TheRefusalOfAnEarlierSessionLeavesTheNextOneAlone) {
    World world;
    Phone& noor = world.emailUser("Noor", "Jansen");
    // The refusal of a call made in the earlier session comes only after the next has begun.
    noor.link.intercept = [](const HttpRequest& request) -> std::optional<HttpResponse> {
        if (!request.url.ends_with("getgroups")) return std::nullopt;
        return HttpResponse{400, R"({"code":209,"error":"Invalid session token"})"};
    };
    // The refusal is held for 2 s. The second session starts at 0.1 s, so the answer falls well
    // inside it, and the run ends at 3.1 s with the refusal delivered.
    noor.link.holdUp = [](const HttpRequest& request) {
        return request.url.ends_with("getgroups") ? 2s : 0ms;
    };
    noor.app().cloud.run("getgroups", {});
    world.run(100ms);
    noor.app().signIn.logOut();
    noor.app().signIn.logIn("noor", World::kPassword, SignIn::Origin::LoginScreen, [](bool) {});
    world.run(3s);
    // Makes sure that the refused call really went out, since without it the checks below would
    // pass for nothing.
    ASSERT_THAT(noor.link.sentTo("getgroups"), SizeIs(1));
    EXPECT_TRUE(noor.state().me.logged_in);
    EXPECT_FALSE(noor.hasAlert());
}

TEST(SocialSheet, OffersAFewDozenPeopleWhateverTheNetworkLists) {
    World world;
    Phone& phone = world.addPhone();
    Json people = Json::array();
    for (int n = 0; n < 70'000; ++n)
        people.push_back({{"id", std::to_string(1000 + n)}, {"name", n == 0 ? std::string(600, 'n') : "P"}});
    phone.link.answer("/login/people", {200, writeJson({{"data", people}})});
    phone.app().signIn.doFacebookLogin();
    ASSERT_TRUE(world.runUntil([&] { return phone.hasAlert(); }));
    const std::vector<std::string>& offered = phone.alert().buttons;
    // 30 people and the cancel button, out of 70,000 listed. The first has a name of 600
    // characters, to show that a button's text is limited as well.
    ASSERT_THAT(offered, SizeIs(31));
    EXPECT_EQ(offered.front(), std::string(kLongestText, 'n'));
    EXPECT_EQ(offered.back(), phone.tr(text::tBCancel));
}

TEST(SocialSheet, AProfileOfLongNamesIsCutShortWhereItIsRead) {
    World world;
    Phone& phone = world.addPhone();
    const std::string longName(400'000, 'n');
    // Replaces only the profile. The list of people still comes from the server, so Ada can be
    // chosen as usual.
    phone.link.answer("/graph/me?", {200, writeJson({{"id", "1001"},
                                                     {"name", longName},
                                                     {"first_name", longName},
                                                     {"last_name", longName},
                                                     {"email", longName}})});
    phone.app().signIn.doFacebookLogin();
    ASSERT_TRUE(world.runUntil([&] { return phone.hasAlert(); }));
    phone.answer(kAda);
    world.run(1s);
    const Identity& me = phone.state().me;
    // The limit applies to each field on its own, before anything else in the app gets to see the
    // text.
    for (const std::string& text : {me.fb_full_name, me.fb_first_name, me.fb_last_name, me.email})
        EXPECT_EQ(text, std::string(kLongestText, 'n'));
}

}  // namespace
}  // namespace quimbly::sim
