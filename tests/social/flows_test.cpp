// From a row on one phone to the live screen, and on to the list of another.

#include "engine/util/json.h"
#include "engine/util/strings.h"
#include "social/steps.h"

namespace quimbly::sim {
namespace {

using namespace testing;

constexpr Millis kIntro = 2s;

// Serves recordings and live vesks alike. The intro has to pass before the stroke, and the pause
// at the end gives the line time to be recorded or to reach the partner.
void drawLine(Phone& phone) {
    phone.waitFor(scene::veskactive);
    phone.wait(kIntro);
    phone.chooseColour(1);
    phone.drag({40, 100}, {200, 150});
    phone.wait(200ms);
}

/// On a phone that is about to record.
void sendVeskmail(Phone& phone, std::string_view returnsTo = scene::veskopen) {
    drawLine(phone);
    phone.leaveVesk();
    phone.answer(1);
    phone.waitFor(returnsTo);
    phone.wait(1s);
    while (phone.hasAlert()) phone.answer(1);
}

/// On a phone that is about to play; returns how many lines the veskmail drew.
size_t watch(Phone& phone) {
    phone.waitFor(scene::veskactive);
    size_t lines = 0;
    // Looks 50 times, 100 ms apart, and keeps the largest number seen, because lines may be gone
    // again when five seconds are over.
    for (int step = 0; step < 50; ++step, phone.wait(100ms)) lines = std::max(lines, phone.lines().size());
    while (phone.hasAlert()) phone.answer(1);
    // Playback may have left the screen by itself, and leaving a second time would act on another
    // screen.
    if (phone.shows(scene::veskactive)) phone.leaveVesk();
    phone.wait(500ms);
    return lines;
}

// The person's row must be visible on the caller's current screen. The half second lets the call
// reach the other phone.
void call(Phone& caller, const char* name) {
    caller.tap(name);
    caller.answer(tBVesk);
    caller.wait(500ms);
}

// The callee must be ringing already. A line drawn on the caller's phone and counted on the
// callee's shows that the two are connected.
void expectToMeet(Phone& caller, Phone& callee) {
    callee.answer(tBVesk);
    callee.wait(2s);
    drawLine(caller);
    EXPECT_THAT(callee.lines(), SizeIs(1));
}

struct Flows : Test {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
    Phone& carmen = world.socialUser(kCarmen);
};

TEST_F(Flows, TwoNewUsersFindEachOtherBecomeContactsAndVesk) {
    Phone& erin = world.emailUser("Erin", "Walsh");
    Phone& finn = world.emailUser("Finn", "Olsen");
    openContacts(erin);
    search(erin, "Finn");
    erin.tap("Finn Olsen");
    erin.answer(tBOk);
    goHome(erin);

    finn.suspendAndResume();
    finn.tap("Erin Walsh");
    EXPECT_EQ(finn.alert().message, finn.tr(tMGotContactRequest, "Erin"));
    finn.answer(tBOk);
    EXPECT_FALSE(finn.sees("Erin Walsh"));
    openContacts(finn);
    EXPECT_THAT(picturesBeside(finn, "Erin Walsh"), Shows("fy"));

    // Erin's phone learns of the acceptance by fetching, hence the pull before she can tap Finn's
    // row.
    pullToRefresh(erin);
    erin.tap("Finn Olsen");
    EXPECT_EQ(erin.alert().message, erin.tr(tMGotConfirmedRequest, "Finn"));
    erin.answer(tBOk);
    openContacts(erin);
    call(erin, "Finn Olsen");
    expectToMeet(erin, finn);

    erin.leaveVesk();
    finn.answer(tBOk);
    world.run(1s);
    EXPECT_EQ(colourOf(erin, "Finn Olsen"), kBlack);
    // The request and the vesk must not leave two rows for the same person.
    EXPECT_THAT(finn.all("Erin Walsh"), SizeIs(1));
    call(finn, "Erin Walsh");
    expectToMeet(finn, erin);
}

struct Ringing : Flows, WithParamInterface<std::string_view> {};

TEST_P(Ringing, ACallIsTakenOnThisScreen) {
    // Jumps to the scene directly instead of tapping through to it, so one body serves all screens
    // in the list below.
    bram.app().gotoScene(GetParam(), Effect::Fade, 100ms);
    bram.waitFor(GetParam());
    openContacts(ada);
    call(ada, kBram);
    EXPECT_EQ(bram.alert().message, bram.tr(tMVesk, "Bram", "Ada"));
    expectToMeet(ada, bram);
}

// The scene's own name becomes the end of the test's name, so a failure tells which screen it was.
INSTANTIATE_TEST_SUITE_P(Screens, Ringing,
                         Values(scene::veskopen, scene::veskfbfriends, scene::veskgroups, scene::vesktbfavs,
                                scene::veskprofile, scene::veskreport, scene::veskactive),
                         [](const auto& screen) { return std::string(screen.param); });

TEST_F(Flows, ACallInMidVeskReplacesItAndEachVeskIsFiledWithItsOwnPartner) {
    world.liveVesk(ada, bram);
    // The clock answers only when the next vesk is under way.
    bram.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/time/") != std::string::npos ? 2s : 0s;
    };
    openContacts(carmen);
    call(carmen, kBram);
    expectToMeet(carmen, bram);
    EXPECT_EQ(ada.alert().message, ada.tr(tMLostVesk, "Bram"));

    bram.leaveVesk();
    world.run(3s);
    // Carmen's vesk came last, so her row lies above Ada's. Black marks Ada's as one that took
    // place, where a missed call would be red.
    EXPECT_LT(bram.find(kCarmen).box.top, bram.find(kAda).box.top);
    EXPECT_EQ(colourOf(bram, kAda), kBlack);
}

TEST_F(Flows, ACallToAClosedAppRingsFor40SecondsAndIsMissedAfterThat) {
    for (const auto& [age, rings] : {std::pair(39, true), std::pair(40, false)}) {
        // A fresh world for each age, so the call of the first round cannot show in the second.
        World timed;
        Phone& callee = timed.socialUser(kBram);
        Phone& caller = timed.socialUser(kAda);
        callee.quit();
        openContacts(caller);
        caller.tap(kBram);
        // On a whole second, since the server's time is rounded to those.
        timed.run(1s - timed.loop.now() % 1s);
        const Uptime called = timed.loop.now();
        caller.answer(tBVesk);

        // Starting up takes less than the second that is left.
        timed.run(called + 1s * age - 700ms - timed.loop.now());
        callee.restart();
        ASSERT_EQ(callee.hasAlert(), rings) << age;
        if (rings) {
            // The caller has been asked meanwhile whether to go on waiting, and that alert must be
            // answered before she can draw.
            caller.answer(tBKeepWaiting);
            expectToMeet(caller, callee);
        } else {
            EXPECT_EQ(colourOf(callee, kAda), (Colour{255, 0, 0}));
        }
    }
}

TEST_F(Flows, NothingThatReachesTheReceiverOfASecretVeskOrVeskmailNamesTheSender) {
    Phone& zelda = world.emailUser("Zelda", "Quistgaard");
    Phone& erin = world.emailUser("Erin", "Walsh");
    UserSettings consenting = erin.state().uSet;
    // Without this consent a stranger's tap in secret mode is turned down, and there would be
    // nothing to examine.
    consenting.myST = Consent::Yes;
    erin.app().loadsave.saveProfile(consenting);
    const auto askInSecret = [&](const Phrase& choice) {
        openContacts(zelda);
        switchToSecret(zelda);
        search(zelda, "erin");
        zelda.tap("Erin Walsh");
        zelda.answer(choice);
        world.run(500ms);
    };

    askInSecret(tBVesk);
    EXPECT_EQ(erin.alert().title, erin.tr(tTSecretVesk));
    expectToMeet(zelda, erin);
    zelda.leaveVesk();
    erin.answer(tBOk);

    askInSecret(tBVeskMail);
    sendVeskmail(zelda);
    pullToRefresh(erin);
    // One row for the vesk and one for the veskmail, both with the neutral picture. As no name can
    // be tapped, the newest is reached by its position.
    EXPECT_THAT(erin.all("images/userst.png"), SizeIs(2));
    erin.tap(erin.all("images/userst.png").front().box.centre());
    EXPECT_EQ(erin.alert().title, erin.tr(tTSecretVeskMail));
    erin.answer(tBOk);
    EXPECT_EQ(watch(erin), 1U);

    // Gathers the answers received, the requests sent and the names and contents of the stored
    // files, so a clue that never reaches the screen is found as well.
    std::string everything;
    for (const HttpResponse& response : erin.link.received) everything += response.body;
    for (const HttpRequest& request : erin.link.sent) everything += request.url + request.body;
    for (const auto& [file, bytes] : erin.hardware.files.contents) everything += file.name + bytes;
    for (const std::string& clue :
         {std::string("zelda"), std::string("quistgaard"), lowerCase(zelda.state().me.user_id)}) {
        // Both sides are in lower case, so no change of capitals can hide a name or the id.
        EXPECT_EQ(lowerCase(everything).find(clue), std::string::npos) << clue;
    }
}

TEST_F(Flows, AcceptingOneOfTwoSecretCallersLeavesTheOthersRequestWaiting) {
    Phone& erin = world.emailUser("Erin", "Walsh");
    UserSettings consenting = erin.state().uSet;
    consenting.myST = Consent::Yes;
    erin.app().loadsave.saveProfile(consenting);
    const auto callInSecret = [&](Phone& caller) {
        openContacts(caller);
        switchToSecret(caller);
        search(caller, "erin");
        caller.tap("Erin Walsh");
        caller.answer(tBVesk);
        world.run(500ms);
        // The channel is all that tells one secret caller from another here, and the server's row
        // carries it as the username.
        return caller.state().handoff.stChannel;
    };
    Phone& zelda = world.emailUser("Zelda", "Quistgaard");
    Phone& yara = world.emailUser("Yara", "Nakamura");
    callInSecret(zelda);
    const std::string stillCalling = callInSecret(yara);

    EXPECT_EQ(erin.alert().title, erin.tr(tTSecretVesk));
    expectToMeet(zelda, erin);
    std::vector<std::string> waiting;
    erin.app().cloud.run("getveskesio", Json::object(), [&](const CloudReply& reply) {
        for (const Json& row : reply.result()) waiting.push_back(row.at("fromUsername"));
    });
    world.run(1s);
    // Exactly one row: Zelda's went with the acceptance, and Yara's must still be there for Erin
    // to answer later.
    EXPECT_THAT(waiting, ElementsAre(stillCalling));
}

TEST_F(Flows, AVeskmailIsListedPlayedAnsweredAndRemoved) {
    openContacts(ada);
    ada.tap(kBram);
    ada.answer(tBVeskMail);
    sendVeskmail(ada);

    pullToRefresh(bram);
    EXPECT_THAT(picturesBeside(bram, kAda), Shows("icontmnew"));
    // The file's name is taken down now, as the entry that holds it is removed further on.
    const File recording{Folder::Documents, bram.state().recent.myVeskes.front().tmname};
    bram.tap(kAda);
    bram.answer(tBTMPlay);
    EXPECT_EQ(watch(bram), 1U);
    EXPECT_THAT(picturesBeside(bram, kAda), Shows("icontmold"));

    bram.swipeRight(kAda);
    sendVeskmail(bram);
    // Answering must not use up the recording; only the removal below deletes it, together with
    // its row.
    EXPECT_TRUE(bram.hardware.files.exists(recording));
    bram.swipeLeft(kAda);
    bram.answer(tBYesRemove);
    EXPECT_FALSE(bram.sees(kAda) || bram.hardware.files.exists(recording));

    pullToRefresh(ada);
    ada.tap(kBram);
    ada.answer(tBTMVesk);
    world.run(500ms);
    expectToMeet(ada, bram);
}

TEST_F(Flows, OneVeskmailReachesEverybodyWhoWasChosen) {
    openContacts(ada);
    choose(ada, {kBram, kCarmen});
    ada.tap(tLTMGClickToStart);
    sendVeskmail(ada);
    for (Phone* receiver : {&bram, &carmen}) {
        pullToRefresh(*receiver);
        receiver->tap(kAda);
        receiver->answer(tBTMPlay);
        EXPECT_EQ(watch(*receiver), 1U);
    }
}

TEST_F(Flows, TheWelcomeVeskmailPlays) {
    ada.tap("Quimbly");
    ada.answer(tBOk);
    // More than none is all that is asked, so the welcome may be drawn anew without touching this
    // test.
    EXPECT_GT(watch(ada), 0U);
    EXPECT_THAT(picturesBeside(ada, "Quimbly"), Shows("icontmold"));
}

TEST_F(Flows, AGroupVeskmailReachesEveryMemberAndPlaysFromTheGroupScreen) {
    createGroup(ada, "Club", {kBram, kCarmen});
    joinGroup(bram, "Club");
    joinGroup(carmen, "Club");
    openGroup(ada, "Club");
    ada.swipeRight(ada.tr(tMTGListA));
    sendVeskmail(ada);

    // The sender is among them: Ada gets her own group veskmail too and can play it.
    for (Phone* member : {&ada, &bram, &carmen}) {
        pullToRefresh(*member);
        EXPECT_THAT(picturesBeside(*member, "Club"), Shows("indblpurple"));
        openGroup(*member, "Club");
        member->tap("images/icontmnew.png");
        EXPECT_EQ(watch(*member), 1U);
        EXPECT_TRUE(member->shows(scene::veskgroups) && member->sees("images/icontmold.png"));
    }

    const File recording{Folder::Documents, bram.state().recent.tgVeskes.front().tmname};
    bram.swipeLeft("images/icontmold.png");
    bram.answer(tBYesRemove);
    EXPECT_FALSE(bram.sees("images/icontmold.png") || bram.hardware.files.exists(recording));
}

TEST_F(Flows, ARightSwipeOnAGroupAtHomeRecordsForThatGroup) {
    createGroup(ada, "Club", {kBram});
    // Made after Club and with another member, so a recording that went to the latest group would
    // reach Carmen and fail the last check.
    createGroup(ada, "Band", {kCarmen});
    joinGroup(bram, "Club");
    joinGroup(carmen, "Band");
    pullToRefresh(ada);
    ada.swipeRight("Club");
    sendVeskmail(ada);
    for (Phone* member : {&bram, &carmen}) pullToRefresh(*member);
    EXPECT_THAT(picturesBeside(bram, "Club"), Shows("indblpurple"));
    EXPECT_THAT(picturesBeside(carmen, "Band"), Not(Shows("indblpurple")));
}

TEST_F(Flows, AVeskmailToAMemberReturnsToTheGroupAndALiveVeskToTheHomeScreen) {
    createGroup(ada, "Club", {kBram});
    openGroup(ada, "Club");
    ada.tap("images/icontgwho.png");
    ada.swipeRight(kBram);
    sendVeskmail(ada, scene::veskgroups);
    pullToRefresh(bram);
    EXPECT_THAT(picturesBeside(bram, kAda), Shows("icontmnew"));

    // The return from the recording leaves the group screen without its member list open, so it is
    // opened again for the call.
    ada.tap("images/icontgwho.png");
    call(ada, kBram);
    expectToMeet(ada, bram);
    ada.leaveVesk();
    ada.waitFor(scene::veskopen);
}

}  // namespace
}  // namespace quimbly::sim
