/*
 * Drives the contacts screen of one simulated phone and checks what it shows, what it asks the
 * server and what survives a restart. The fixture builds a World with four users and opens the
 * contacts on Ada's phone, so its tests begin there. Steps act through taps, swipes and typing,
 * while the checks read rows, pictures, alerts and recorded requests. Time is simulated too, so a
 * step that needs an answer is followed by a run of the world. The last test makes a World of its
 * own, since it has to begin on the home screen.
 */
#include "engine/util/json.h"
#include "social/steps.h"

namespace quimbly::sim {
namespace {

using namespace testing;

struct ContactsScreen : Test {
    // The members are initialised before this body runs, so all four users exist when the list
    // opens.
    ContactsScreen() { openContacts(ada); }

    // Takes the height from the person's row and a fixed x of 295, so the tap follows a row that
    // has moved, as a favourite's does.
    void tapMarkerOf(const char* name) { ada.tap(Point{295, ada.find(name).box.centre().y}); }
    bool fieldIsOpen() { return ada.sees("images/searchgo.png"); }
    size_t searches() const { return ada.link.sentTo("getpersonsc").size(); }

    // Declared ahead of the phones, because their initialisers call it and members are built in
    // the order of declaration.
    World world;
    Phone& bram = world.socialUser(kBram);
    Phone& carmen = world.socialUser(kCarmen);
    Phone& erin = world.emailUser("Erin", "Walsh");
    Phone& ada = world.socialUser(kAda);
};

TEST_F(ContactsScreen, AFriendBecomesAFavouriteAndAFriendAgainByTheMarker) {
    EXPECT_THAT(picturesBeside(ada, kCarmen), AllOf(Shows("fn"), Contains("fb1003.jpg")));
    EXPECT_LT(ada.find(kBram).box.top, ada.find(kCarmen).box.top);

    tapMarkerOf(kCarmen);
    EXPECT_EQ(ada.alert().message, ada.tr(tMFavAdd, kCarmen));
    ada.answer(tBOk);
    // The restart shows that the favourite is kept, not just drawn on the open screen.
    ada.restart();
    openContacts(ada);
    EXPECT_THAT(picturesBeside(ada, kCarmen), Shows("fy"));
    EXPECT_LT(ada.find(kCarmen).box.top, ada.find(kBram).box.top);

    tapMarkerOf(kCarmen);
    ada.answer(tBOk);
    world.run(500ms);
    EXPECT_THAT(picturesBeside(ada, kCarmen), Shows("fn"));
}

TEST_F(ContactsScreen, TheInvitationRowOpensAnSms) {
    ada.tap(tMInvite);
    EXPECT_THAT(ada.hardware.system.smsBodies, ElementsAre(ada.tr(tMInviteBody)));
}

TEST_F(ContactsScreen, GoSearchesOnceAndARightSwipeReturnsToTheContacts) {
    ada.tap(tLSearch);
    EXPECT_FALSE(ada.sees(kBram));
    ada.type("erin");
    // A tap at this spot must leave the field open, with what was typed.
    ada.tap(Point{10, 60});
    EXPECT_TRUE(fieldIsOpen());
    ada.tap("images/searchgo.png");
    world.run(1s);
    EXPECT_EQ(searches(), 1U);
    EXPECT_FALSE(fieldIsOpen() || ada.hardware.keyboard.focus());
    EXPECT_THAT(ada.texts(), IsSupersetOf({"erin", "Erin Walsh", "(erin)", "EW"}));

    ada.swipeRight("Erin Walsh");
    world.run(1s);
    EXPECT_TRUE(ada.sees(kBram) && ada.sees(tLSearch));
}

TEST_F(ContactsScreen, EveryOtherWayOutOfTheFieldShowsTheContactsWithoutASearch) {
    // What is typed, then the button pressed. The first pair presses go on an empty field, which
    // must count as leaving and not as a search.
    const std::pair<const char*, const char*> ways[] = {{"", "images/searchgo.png"},
                                                        {"erin", "images/searchclose.png"},
                                                        {"erin", "images/refresh.png"},
                                                        {"erin", "images/icontmg.png"}};
    for (const auto& [typed, button] : ways) {
        ada.tap(tLSearch);
        // From the second round on this also shows that the text typed before is gone.
        EXPECT_EQ(ada.hardware.keyboard.focus()->text, "");
        ada.type(typed);
        ada.tap(button);
        world.run(1s);
        EXPECT_TRUE(ada.sees(kBram) && !fieldIsOpen()) << button;
    }
    EXPECT_TRUE(ada.sees(tLTGClickToAdd));
    EXPECT_EQ(searches(), 0U);
}

TEST_F(ContactsScreen, ASocialSignInWritesTheNamesAndAddressByWhichThePersonIsFound) {
    // The server makes a social user's row bare; the app fills it in.
    Json written = Json::object();
    // Later bodies overwrite earlier ones key by key, so the checks see the final value however
    // the app spreads the fields over its requests.
    for (const HttpRequest& update : ada.link.sentTo("/users/" + ada.state().me.user_id)) {
        written.update(parseJson(update.body));
    }
    EXPECT_EQ(written.value("uFirstName", ""), "Ada");
    EXPECT_EQ(written.value("uLastName", ""), "Lindqvist");
    EXPECT_EQ(written.value("uFullName", ""), kAda);
    EXPECT_EQ(written.value("uSearchName", ""), "ada lindqvist");
    EXPECT_EQ(written.value("email", ""), "ada@people.quimbly.invalid");

    openContacts(erin);
    // Part of a name in capitals, whereas the stored search name is in lower case: the search must
    // match both ways.
    search(erin, "LINDQ");
    EXPECT_THAT(erin.texts(), Contains(kAda));
}

TEST_F(ContactsScreen, ARequestCanBeSentAgainOrWithdrawn) {
    search(ada, "walsh");
    ada.tap("Erin Walsh");
    ada.answer(tBOk);
    world.run(1s);
    tapMarkerOf("Erin Walsh");
    ada.answer(tBContactSend);
    world.run(1s);
    // One sound for the first request and one for its repetition, which must not add a second row
    // on Ada's side.
    EXPECT_EQ(erin.timesHeard("sounds/tm.mp3"), 2);
    EXPECT_THAT(ada.all("images/fr.png"), SizeIs(1));

    ada.tap("Erin Walsh");
    ada.answer(tBContactRemove);
    world.run(1s);
    EXPECT_FALSE(ada.sees("Erin Walsh"));
}

TEST_F(ContactsScreen, AStrangerCanBeVeskedInSecretOnlyWithTheirConsent) {
    switchToSecret(ada);
    search(ada, "erin");
    EXPECT_FALSE(ada.sees("images/iconston.png"));
    ada.tap("Erin Walsh");
    EXPECT_EQ(ada.alert().message, ada.tr(tMSTNotAllowed));
    ada.answer(tBOk);

    UserSettings consenting = erin.state().uSet;
    consenting.myST = Consent::Yes;
    erin.app().loadsave.saveProfile(consenting);
    // The results on the screen date from before the consent, so the search has to be made again.
    search(ada, "erin");
    EXPECT_THAT(picturesBeside(ada, "Erin Walsh"), Shows("iconston"));
    tapMarkerOf("Erin Walsh");
    EXPECT_EQ(ada.alert().message, ada.tr(tMSecretVeskQ, "Erin"));
}

TEST_F(ContactsScreen, TheTwoModesExcludeEachOther) {
    switchToSecret(ada);
    // Bram is tapped twice, which chooses him and then drops him, so Carmen alone remains.
    choose(ada, {kBram, kCarmen, kBram});
    EXPECT_THAT(picturesBeside(ada, kBram), Shows("icontmgrowoff"));
    EXPECT_THAT(picturesBeside(ada, kCarmen), Shows("icontmgrowon"));

    ada.tap("images/iconsecret.png");
    ada.answer(tBCancel);
    // The secret mode's question was cancelled, yet the choice is already given up, and a tap on
    // Bram now asks about a vesk.
    EXPECT_THAT(ada.state().groups.tmgList, IsEmpty());
    ada.tap(kBram);
    EXPECT_EQ(ada.alert().title, ada.tr(tTVeskQ));
    ada.answer(tBCancel);

    // Switches the choosing on with nobody chosen, so neither button below may leave the contacts.
    choose(ada, {});
    ada.tap(tLTGClickToAdd);
    ada.tap(tLTMGClickToStart);
    EXPECT_TRUE(ada.sees(tLSearch));
    EXPECT_EQ(ada.find("images/icontmg.png").alpha, 1);
}

TEST_F(ContactsScreen, TheGroupNameDialogNeedsANameAndForgetsACancelledOne) {
    choose(ada, {kBram, kCarmen});
    ada.tap(tLTGClickToAdd);
    EXPECT_EQ(ada.alert().message, ada.tr(tMTGAddQ) + "\nBram de Vries\nCarmen Ortega");
    ada.answer(tBOk);
    ada.type("Never mind");
    ada.tap("images/back.png");
    ada.tap(tBCancel);

    // Had the cancelled name been kept, OK would now accept it. The field is empty instead, and
    // the dialog stays with its placeholder asking for a name.
    ada.tap(tLTGClickToAdd);
    ada.answer(tBOk);
    ada.tap(tBOk);
    EXPECT_TRUE(ada.shows(scene::veskfbfriends));
    EXPECT_EQ(ada.hardware.keyboard.focus()->style.placeholder, ada.tr(tVTGNoNamePH));
    EXPECT_THAT(ada.state().groups.tmgList, SizeIs(2));
}

TEST_F(ContactsScreen, ASlowSearchIsLeftByASwipeAndItsAnswerDisturbsNothing) {
    ada.link.holdUp = [](const HttpRequest& request) {
        return request.url.ends_with("getpersonsc") ? 5s : 0s;
    };
    search(ada, "erin");
    EXPECT_TRUE(ada.sees("SEARCHING"));
    ada.tap("images/back.png");
    EXPECT_TRUE(ada.shows(scene::veskfbfriends));
    swipeBelowRows(ada, -80);
    ada.waitFor(scene::veskopen);

    openContacts(ada);
    search(ada, "nobody");
    // The first search began earlier, so its five seconds end before the second's. At 4.2 s the
    // second is still waiting, and one second more takes it past 5 s.
    world.run(4200ms);
    EXPECT_TRUE(ada.sees("SEARCHING"));
    world.run(1s);
    EXPECT_TRUE(ada.sees("nobody") && !ada.sees("Erin Walsh"));
}

TEST_F(ContactsScreen, WithTheServerDownTheStoredContactsStillShow) {
    tapMarkerOf(kCarmen);
    ada.answer(tBOk);
    world.run(1s);
    ada.link.setUp(false);

    search(ada, "erin");
    EXPECT_THAT(ada.texts(), IsEmpty());
    // The failed search left no rows, so what shows after this must come from the phone's own
    // storage.
    ada.tap("images/refresh.png");
    world.run(1s);
    EXPECT_THAT(picturesBeside(ada, kCarmen), Shows("fy"));
    goHome(ada);
    EXPECT_TRUE(ada.sees("Quimbly"));
}

TEST_F(ContactsScreen, FriendsThatComeLateAreNotTakenForTheResultsOfASearch) {
    ada.link.holdUp = [](const HttpRequest& request) {
        return request.url.ends_with("getuserids") ? 3s : 0s;
    };
    ada.tap("images/refresh.png");
    swipeBelowRows(ada, -100);
    ada.waitFor(scene::veskopen);

    // The friends were asked for first and take 3 s, the search 4 s, so the friends arrive while
    // the search still waits.
    ada.link.holdUp = [](const HttpRequest& request) {
        return request.url.ends_with("getpersonsc") ? 4s : 0s;
    };
    openContacts(ada);
    search(ada, "walsh");
    world.run(5s);
    EXPECT_TRUE(ada.sees("Erin Walsh"));
}

TEST(ContactsStatus, AFetchOfTheHomeScreenThatEndsLateLeavesTheContactsStripAlone) {
    World world;
    world.socialUser(kBram);
    Phone& ada = world.socialUser(kAda);
    // Forgets the requests of the sign-in, so that the count of one below means the pull's own
    // fetch.
    ada.link.sent.clear();
    ada.link.holdUp = [](const HttpRequest&) { return 1500ms; };
    pullToRefresh(ada);
    ada.tap("images/contacts.png");
    // The missed vesks have come by now, the contacts not yet.
    ada.wait(1200ms);
    ASSERT_THAT(ada.link.sentTo("getveskesio"), SizeIs(1));
    EXPECT_TRUE(ada.sees("GETTING CONTACTS"));
    ada.wait(5s);
    EXPECT_TRUE(ada.sees(kBram));
    EXPECT_FALSE(ada.app().status.statusOnScreen());
}

}  // namespace
}  // namespace quimbly::sim
