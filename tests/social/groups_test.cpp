/*
 * Plays Ada, Bram and Carmen on simulated phones and checks what a group looks like to them while
 * it is created, joined, refused, left or held up by failing requests. The phones share one world,
 * so a test lets simulated time run or pulls a list before it looks for the effect of one person's
 * action on another's screen. The shared steps leave a phone on a known screen, and the next step
 * relies on that.
 */
#include "social/steps.h"

namespace quimbly::sim {
namespace {

using namespace testing;

constexpr const char* kClub = "Doodle club";

struct GroupScreens : Test {
    /// Ada's group, which Bram has joined, on show on Ada's phone.
    void foundClub() {
        // Carmen is left out, so she remains a friend who can still be invited. Ada ends on the
        // home screen, where openGroup needs her to be.
        createGroup(ada, kClub, {kBram});
        joinGroup(bram, kClub);
        openGroup(ada, kClub);
    }
    static void showTab(Phone& phone, const char* button) {
        phone.tap(button);
        phone.wait(500ms);
    }
    // Needs Ada on the group screen. It returns with the alert on the outcome still open, for the
    // caller to read and answer.
    void inviteCarmen() {
        showTab(ada, "images/icontgaddc.png");
        ada.tap(kCarmen);
        ada.tap(tMTGListC);
        ada.answer(tBOk);
        world.run(500ms);
    }

    // Must stay above the phones: members are initialised in the order of their declaration, and
    // the references below are taken from this world.
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
    Phone& carmen = world.socialUser(kCarmen);
};

TEST_F(GroupScreens, ThreePeopleCreateJoinRefuseInviteAndLeave) {
    createGroup(ada, kClub, {kBram, kCarmen});
    EXPECT_THAT(picturesBeside(ada, kClub), Shows("indblgreen"));
    openGroup(ada, kClub);
    showTab(ada, "images/icontgwho.png");
    EXPECT_THAT(picturesBeside(ada, kAda), Shows("indcc"));
    // One mark each for Bram and Carmen, who have not answered yet.
    EXPECT_THAT(ada.all("images/indcr.png"), SizeIs(2));

    joinGroup(bram, kClub);
    pullToRefresh(carmen);
    EXPECT_TRUE(carmen.sees("(Ada Lindqvist)"));
    carmen.swipeLeft(kClub);
    carmen.answer(tBTGLeaveCR);
    EXPECT_FALSE(carmen.sees(kClub));
    pullToRefresh(ada);
    EXPECT_THAT(picturesBeside(ada, kBram), Shows("indcc"));
    // The refusal takes Carmen off the list of people, and inviteCarmen below can then pick her
    // again.
    EXPECT_FALSE(ada.sees(kCarmen));

    inviteCarmen();
    // Ada is still on the tab for inviting, which leaves out Bram because he has joined.
    EXPECT_FALSE(ada.sees(kBram));
    EXPECT_EQ(ada.alert().message, ada.tr(tMTGSelectedInvited));
    ada.answer(tBOk);
    joinGroup(carmen, kClub);
    pullToRefresh(ada);
    EXPECT_TRUE(ada.sees(tMTGListA));
    // The newest activity comes first: Carmen joined after Bram, so her row is higher and its top
    // is smaller.
    EXPECT_LT(ada.find(kCarmen).box.top, ada.find(kBram).box.top);

    bram.swipeLeft(kClub);
    bram.answer(tBTGLeave);
    world.run(500ms);
    // After a restart the list comes from what was stored, so this would catch a leave that
    // changed the screen alone.
    bram.restart();
    EXPECT_FALSE(bram.sees(kClub));
    showTab(ada, "images/icontgwho.png");
    EXPECT_THAT(ada.texts(), AllOf(IsSupersetOf({kAda, kCarmen}), Not(Contains(kBram))));
    goHome(ada);
    EXPECT_THAT(picturesBeside(ada, kClub), Shows("mrightgreen"));
}

TEST_F(GroupScreens, AnInvitationToAGroupAlreadyJoinedIsIgnored) {
    foundClub();
    pullToRefresh(bram);
    const GroupRef club = bram.state().groups.tgGroups.at(0).ref();
    // Both lists are read after a pull, so that anything still due from the joining is already in
    // them and cannot pass for an effect of the second invitation.
    const std::vector<GroupRecentEntry> activity = bram.app().loadsave.loadGroupVeskes();
    const std::vector<RecentEntry> entries = bram.app().loadsave.loadVeskes();
    // Sent directly, because the screen does not offer somebody who has joined.
    ada.app().pushSender.sendPN(
        {.type = PushType::Invitation, .to = bram.state().me.person(), .group = club});
    world.run(500ms);
    pullToRefresh(bram);
    EXPECT_EQ(bram.app().loadsave.loadGroupVeskes(), activity);
    EXPECT_EQ(bram.app().loadsave.loadVeskes(), entries);
}

TEST_F(GroupScreens, AGroupsNameCannotTurnTheInvitationAroundNorHideInIt) {
    // Shown without the mark that reverses it, the name reads as it was typed.
    createGroup(ada, "\u202Ebulc\u200B elddoD", {kBram});
    pullToRefresh(bram);
    ASSERT_TRUE(bram.sees("bulc elddoD"));
    bram.tap("bulc elddoD");
    const std::string message = bram.alert().message;
    EXPECT_EQ(message, bram.tr(tMTGJoinQ, "bulc elddoD", kAda));
    // The name stands between U+2068 and U+2069, which isolate its writing direction, so it cannot
    // reorder the words of the question around it.
    EXPECT_THAT(message, HasSubstr("\u2068bulc elddoD\u2069"));
    EXPECT_THAT(message, Not(AnyOf(HasSubstr("\u202E"), HasSubstr("\u200B"))));
}

TEST_F(GroupScreens, SwipesWalkThroughTheTabsAndOnlyAPullKeepsTheChoice) {
    foundClub();
    swipeBelowRows(ada, -80);
    EXPECT_TRUE(ada.sees(tMTGListP));
    // On this tab a swipe on a row changes the tab too. It leads to the friends to invite, where a
    // tap ticks Carmen.
    ada.swipeLeft(kBram);
    ada.tap(kCarmen);
    pullToRefresh(ada);
    EXPECT_THAT(picturesBeside(ada, kCarmen), Shows("icontmgrowon"));

    ada.swipeRight(kCarmen);
    // Carmen's tick survived the pull but not this trip to the neighbouring tab and back.
    swipeBelowRows(ada, -80);
    EXPECT_THAT(picturesBeside(ada, kCarmen), Shows("icontmgrowoff"));
    swipeBelowRows(ada, 80);
    swipeBelowRows(ada, 80);
    EXPECT_TRUE(ada.sees(tMTGListA));
    // The activity is the first tab, so one more swipe to the right leaves the group for the home
    // screen.
    swipeBelowRows(ada, 80);
    ada.waitFor(scene::veskopen);
}

TEST_F(GroupScreens, TheActivityIsThatOfOneGroupAndAnEntryIsRemovedByWhatItShows) {
    createGroup(ada, "Another", {kCarmen});
    foundClub();
    EXPECT_FALSE(ada.sees("Another"));
    ada.tap(kBram);
    ada.swipeLeft(kClub);
    EXPECT_TRUE(ada.shows(scene::veskgroups));

    // A new entry arrives while the question about the club's row is open. Removal by position
    // could now hit another row; the answer must still remove the one that was asked about.
    ada.app().recentLists.updateGroupVeskes(
        ada.state().groups.tgActive,
        RecentEntry::of(carmen.state().me.person(), EntryType::Group, 0, MailState::Joined));
    world.run(500ms);
    ada.answer(tBYesRemove);
    EXPECT_THAT(ada.texts(), AllOf(IsSupersetOf({kBram, kCarmen}), Not(Contains(kClub))));
}

TEST_F(GroupScreens, FriendsToInviteShowThoughTheContactsScreenWasNeverOpened) {
    foundClub();
    // Bram's phone is used because createGroup has already opened the contacts on Ada's.
    openGroup(bram, kClub);
    showTab(bram, "images/icontgaddc.png");
    EXPECT_TRUE(bram.sees(kCarmen));
}

TEST_F(GroupScreens, AFriendToInviteHasTheInitialsOfTheFirstAndTheLastName) {
    foundClub();
    ada.app().contacts.addFav({.id = "devId",
                               .name = "Dev Kumar Patel",
                               .first_name = "Dev",
                               .last_name = "Patel",
                               .favind = Relation::Contact});
    showTab(ada, "images/icontgaddc.png");
    pullToRefresh(ada);
    EXPECT_TRUE(ada.sees("Dev Kumar Patel"));
    // The initials come from the first and last name fields, D and P, so the middle name Kumar
    // adds nothing.
    EXPECT_TRUE(ada.sees("DP"));
}

TEST_F(GroupScreens, AJoinThatFailsLeavesTheInvitationToBeTriedAgain) {
    createGroup(ada, kClub, {kBram});
    bram.link.answer("changegroup");
    joinGroup(bram, kClub);
    EXPECT_EQ(bram.alert().message, bram.tr(tLError));
    bram.answer(tBOk);
    EXPECT_THAT(picturesBeside(bram, kClub), Shows("indblorange"));

    // Takes away the prepared answer, so that the second attempt reaches the simulated server.
    bram.link.intercept = {};
    joinGroup(bram, kClub);
    EXPECT_THAT(picturesBeside(bram, kClub), Shows("indblgreen"));
}

TEST_F(GroupScreens, InvitationsThatTheCloudDidNotNoteAreNotSent) {
    foundClub();
    ada.link.answer("tgaddrequested");
    inviteCarmen();
    EXPECT_EQ(ada.alert().message, ada.tr(tLError));
    // The pull would also bring an invitation whose push had gone astray, so an empty result means
    // more than a missing push.
    pullToRefresh(carmen);
    EXPECT_FALSE(carmen.sees(kClub));
    EXPECT_EQ(carmen.timesHeard("sounds/tm.mp3"), 0);
}

TEST_F(GroupScreens, ComingBackDuringASlowCreationDoesNotCreateTheGroupAgain) {
    // Holds up the creation alone for 5 s; other requests pass at once.
    ada.link.holdUp = [](const HttpRequest& request) { return request.url.ends_with("Zezavezod") ? 5s : 0s; };
    createGroup(ada, kClub, {kBram});
    EXPECT_TRUE(ada.sees("CREATING NEW ZEZAVEZOD"));
    openContacts(ada);
    goHome(ada);
    world.run(10s);
    EXPECT_THAT(ada.link.sentTo("Zezavezod"), SizeIs(1));
    EXPECT_THAT(ada.all(kClub), SizeIs(1));
    EXPECT_FALSE(ada.app().status.statusOnScreen());
}

TEST_F(GroupScreens, ASecondGroupWaitsForASlowCreationAndNeitherIsLost) {
    ada.link.holdUp = [](const HttpRequest& request) { return request.url.ends_with("Zezavezod") ? 5s : 0s; };
    createGroup(ada, kClub, {kBram});
    openContacts(ada);
    // The steps of createGroup are written out, since this OK is refused with an alert and
    // createGroup would wait for the home screen.
    choose(ada, {kCarmen});
    ada.tap(tLTGClickToAdd);
    ada.answer(tBOk);
    ada.type("Second");
    ada.tap(tBOk);
    EXPECT_EQ(ada.alert().message, ada.tr(tLError));
    ada.answer(tBOk);

    world.run(5s);
    // The typed name is still there, so pressing OK again is enough. This creation is held up for
    // 5 s as well, which the 10 s below cover.
    ada.tap(tBOk);
    world.run(10s);
    EXPECT_THAT(ada.texts(), IsSupersetOf({kClub, "Second"}));
}

TEST_F(GroupScreens, ACreationThatFailsSaysSoAndShowsTheListAgain) {
    ada.link.answer("Zezavezod");
    createGroup(ada, kClub, {kBram});
    EXPECT_EQ(ada.alert().message, ada.tr(tLError));
    // The match is exact: no row for the club and no status text may be left beside the welcome.
    EXPECT_THAT(ada.texts(), UnorderedElementsAre("QUIMBLY", "Quimbly", ada.tr(tTQBM)));
}

TEST_F(GroupScreens, WithTheServerDownEveryTabShowsWhatIsKnownAndNoListChanges) {
    foundClub();
    // A copy of all stored files, to compare with after the visits.
    const auto stored = ada.hardware.files.contents;
    ada.link.setUp(false);
    for (const char* tab : {"images/icontgact.png", "images/icontgwho.png"}) {
        showTab(ada, tab);
        pullToRefresh(ada);
        EXPECT_TRUE(ada.sees(kBram)) << tab;
    }
    showTab(ada, "images/icontgaddc.png");
    EXPECT_FALSE(ada.app().status.statusOnScreen());
    goHome(ada);
    pullToRefresh(ada);
    EXPECT_TRUE(ada.sees(kClub));
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of every file.
    EXPECT_TRUE(ada.hardware.files.contents == stored);
}

}  // namespace
}  // namespace quimbly::sim
