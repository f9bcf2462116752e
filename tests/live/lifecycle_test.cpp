/*
 * Follows a live vesk from the call to the farewell, on simulated phones whose dialogs, links and
 * clock the tests control. Calling stops at the point where the caller waits, so that each test
 * can choose how the callee reacts. Leaving begins with both phones already connected and ends the
 * vesk in different ways. The checks read the alerts, the scene and the published messages, so
 * time has to run between an action on one phone and its effect on the other.
 */
#include "live/live_test.h"

namespace quimbly::live {
namespace {

class Calling : public Test {
protected:
    // Returns once the caller is in the vesk scene; the callee has not answered yet.
    void call(Handoffs::Sender sender = Handoffs::Sender::Named) {
        ada.app().handoffs.requestLive(bram.state().me.person(), sender);
        ada.waitFor(scene::veskactive);
    }

    bool bothLive() {
        return world.runUntil(
            [&] { return ada.state().handoff.veskactive && bram.state().handoff.veskactive; }, 3s);
    }

    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
};

TEST_F(Calling, TheOverlayGivesWayToTheIntroAndTheHeartbeatStops) {
    call();
    world.run(2500ms);
    EXPECT_TRUE(ada.sees(kWaitingSymbol));
    EXPECT_THAT(published(ada, Action::Heartbeat), AllOf(SizeIs(3), Each(Field(&Element::id, "25"))));

    bram.answer(text::tBVesk);
    world.run(400ms);
    for (Phone* phone : {&ada, &bram}) {
        EXPECT_FALSE(phone->sees(kWaitingSymbol));
        EXPECT_TRUE(phone->sees("Vesk!"));
        // Cleared so that the check below sees only what is sent once both are live.
        phone->link.sent.clear();
    }
    // Longer than the 13 seconds after which a waiting caller is asked what to do, so that
    // question must have been dropped too.
    world.run(20s);
    EXPECT_THAT(published(ada), IsEmpty());
    EXPECT_FALSE(ada.hasAlert() || bram.hasAlert());
}

TEST_F(Calling, WhileItWaitsTheOverlayTakesEveryPress) {
    const auto shown = [this] {
        // A multiset, so that a second picture of the same name counts as a change.
        std::multiset<std::string> names;
        for (const Seen& thing : ada.everything()) names.insert(thing.name);
        return names;
    };
    call();
    world.run(500ms);
    const auto before = shown();
    ada.tap("images/disconnect.png");
    ada.tap("images/mg1.png");
    ada.fingerDown({40, 100});
    ada.fingerTo({200, 100});
    world.run(500ms);
    EXPECT_FALSE(ada.hasAlert());
    // The finger is still down, so a mark of its own would show up here.
    EXPECT_EQ(shown(), before);
    ada.fingerUp();
    for (const Action action : {Action::FingerDown, Action::Indicator, Action::Leave}) {
        EXPECT_THAT(published(ada, action), IsEmpty());
    }
}

TEST_F(Calling, ACalleeWhoseSubscriptionIsSlowStillHearsTheAnswer) {
    call();
    bram.link.answer("/subscribe/");
    bram.answer(text::tBVesk);
    world.run(1200ms);
    bram.link.intercept = nullptr;
    EXPECT_TRUE(bothLive());
}

TEST_F(Calling, AnAnonymousCallerGivesNothingAway) {
    call(Handoffs::Sender::Anonymous);
    bram.answer(text::tBVesk);
    ASSERT_TRUE(bothLive());
    world.run(300ms);
    EXPECT_TRUE(ada.sees("images/iconsecret.png") && bram.sees("images/iconsecret.png"));
    // Channels are named FROM one id TO the other, so the caller's real id would show in these
    // requests.
    for (const HttpRequest& request : bram.link.sentTo("FROM")) {
        EXPECT_THAT(request.url, Not(HasSubstr(ada.state().me.fb_user_id)));
    }
}

TEST_F(Calling, UserNameAccountsMeetEachOtherAndSocialOnes) {
    Phone& dirk = world.emailUser("Dirk", "Visser");
    Phone& eva = world.emailUser("Eva", "Marin");
    world.liveVesk(dirk, eva);
    EXPECT_TRUE(dirk.sees("DV") && dirk.sees("EM"));
    world.liveVesk(ada, world.emailUser("Finn", "Berg"));
    world.liveVesk(world.emailUser("Gus", "Holm"), bram);
}

TEST_F(Calling, NoResponseIsAskedEveryThirteenSecondsUntilCancel) {
    call();
    for (const Phrase& answer : {text::tBKeepWaiting, text::tBCancel}) {
        // 12.8 seconds pass in silence and 13.1 bring the question. The second round shows that
        // Keep waiting starts the count afresh.
        world.run(12800ms);
        EXPECT_FALSE(ada.hasAlert());
        world.run(300ms);
        EXPECT_THAT(ada.alert().buttons, ElementsAre("Keep waiting", "Cancel", "Leave a Vesk!"));
        ada.answer(answer);
        EXPECT_FALSE(ada.sees("images/demo.png"));
    }
    ada.waitFor(scene::veskopen);
    // Nobody had come, so no farewell is due; in the next test there is a partner to tell.
    EXPECT_THAT(published(ada, Action::Leave), IsEmpty());
    EXPECT_FALSE(ada.sees(kBram));
}

TEST_F(Calling, CancelTellsAPartnerWhoCameWhileTheQuestionWasOpen) {
    call();
    world.run(14s);
    bram.answer(text::tBVesk);
    ASSERT_TRUE(bothLive());
    ada.answer(text::tBCancel);
    world.run(100ms);
    EXPECT_EQ(bram.alert().message, bram.tr(text::tMLostVesk, "Ada"));
}

TEST_F(Calling, NoVeskmailIsOfferedForAnAnonymousCallerWhoHasGone) {
    call(Handoffs::Sender::Anonymous);
    ada.quit();
    bram.answer(text::tBVesk);
    world.run(14s);
    // The caller is gone and unknown, so the button for leaving a vesk is missing.
    EXPECT_THAT(bram.alert().buttons, ElementsAre("Keep waiting", "Cancel"));
}

using Leaving = LiveVesk;

TEST_F(Leaving, OneSideSaysSoOnceAndBothFileTheVesk) {
    ada.tap("images/disconnect.png");
    ada.answer(text::tBCancel);
    EXPECT_TRUE(ada.shows(scene::veskactive));

    ada.leaveVesk();
    forge("0,0,0,X,0");
    // The forged X comes on top of the real farewell, yet a single Ok leaves no alert open.
    bram.answer(text::tBOk);
    EXPECT_FALSE(bram.hasAlert());
    bram.waitFor(scene::veskopen);
    EXPECT_TRUE(ada.sees(kBram) && bram.sees(kAda));
    EXPECT_THAT(published(bram, Action::Leave), IsEmpty());

    // The same two can meet again, with numbers that start afresh.
    world.liveVesk(bram, ada);
}

TEST_F(Leaving, WhatWaitsOnASlowLinkStillGoesOutAndTheFarewellLast) {
    ada.chooseColour(1);
    ada.link.latency = 1s;
    for (const double y : {100, 150, 200}) ada.drag({40, y}, {200, y});
    ada.leaveVesk();
    // The screen changes at once, while the farewell is still on its way over the slow link.
    EXPECT_TRUE(ada.shows(scene::veskopen));
    ASSERT_TRUE(world.runUntil([&] { return bram.hasAlert(); }));
    EXPECT_THAT(bram.lines(), SizeIs(3));
    EXPECT_EQ(published(ada).back().elements.back().action, Action::Leave);
}

TEST_F(Leaving, AcceptingAnotherCallEndsThisVeskAndOpensThatOne) {
    Phone& carmen = world.socialUser(kCarmen);
    carmen.app().handoffs.requestLive(bram.state().me.person());
    world.run(300ms);
    bram.answer(text::tBVesk);
    world.run(2s);
    EXPECT_EQ(ada.alert().message, ada.tr(text::tMLostVesk, "Bram"));
    EXPECT_EQ(bram.state().recent.myVeskes.front().fullname, kAda);
    // A finger seen on the other side proves that the new vesk carries messages.
    carmen.fingerDown({100, 100});
    world.run(100ms);
    EXPECT_TRUE(bram.sees(kPartnerFinger));
}

TEST_F(Leaving, ARingingPhoneLeavesAtOnceAndOldQuestionsDoNothing) {
    bram.tap("images/disconnect.png");
    Phone& carmen = world.socialUser(kCarmen);
    carmen.app().handoffs.requestLive(bram.state().me.person());
    world.run(300ms);
    ada.leaveVesk();
    EXPECT_TRUE(bram.shows(scene::veskopen));

    // The call is answered first; the question about the old vesk is still open behind it.
    std::swap(bram.hardware.dialogs.queue[0], bram.hardware.dialogs.queue[1]);
    bram.answer(text::tBVesk);
    world.run(1s);
    // Yes to leaving the old vesk must not end the new one.
    bram.answer(text::tBYes);
    world.run(1s);
    EXPECT_TRUE(bram.shows(scene::veskactive));
    EXPECT_FALSE(carmen.hasAlert() || carmen.sees(kWaitingSymbol));
}

TEST_F(Leaving, ClosingTheAppInTheMiddleOfAStrokeIsSafe) {
    ada.chooseColour(1);
    ada.fingerDown({50, 50});
    ada.fingerTo({60, 60});
    // The finger is never lifted, so the app closes with a line half drawn.
    ada.restart();
    EXPECT_TRUE(ada.shows(scene::veskopen));
}

}  // namespace
}  // namespace quimbly::live
