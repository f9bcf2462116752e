/*
 * Checks the home list: how entries are drawn, what taps, swipes and answers do to them, and when
 * the phone fetches from the server. Most tests put entries straight into the list with file() and
 * then read the screen. The fetching tests instead compare the number of getveskesio requests
 * before and after an action, since earlier ones, such as those of the launch, count too.
 */
#include "social/steps.h"

namespace quimbly::sim {
namespace {

using namespace testing;
using enum EntryType;

struct Home : Test {
    /// Files an entry as the service layer would, and waits for the list to show it.
    void file(const Person& person, EntryType type, MailState mail = MailState::None,
              std::string tmname = kNone) {
        // Dated 120 seconds back, which a row shows as "2 minutes ago".
        RecentEntry entry = RecentEntry::of(person, type, ada.state().serverTime - 120, mail);
        entry.tmname = std::move(tmname);
        ada.app().recentLists.updateVeskes(entry);
        world.run(200ms);
    }
    // The id is built from the first word, so "Olga Old" gives "idOlga" and two people with the
    // same first word are one person to the list. Without a space, the whole name serves as the
    // first name.
    static Person named(const std::string& full) {
        const std::string first = full.substr(0, full.find(' '));
        return {"id" + first, "id" + first, first, full, "user", LoginType::Email};
    }
    size_t fetches() const { return ada.link.sentTo("getveskesio").size(); }

    World world;
    Phone& ada = world.socialUser(kAda);
};

TEST_F(Home, ANewPhoneListsTheWelcomeAloneAndRemovingItDeletesItsRecording) {
    EXPECT_THAT(ada.texts(), UnorderedElementsAre("QUIMBLY", "Quimbly", ada.tr(tTQBM)));
    EXPECT_THAT(picturesBeside(ada, "Quimbly"), AllOf(Shows("appavatar"), Shows("icontmnew")));

    ada.swipeLeft("Quimbly");
    ada.answer(tBYesRemove);
    // The welcome must not come back at the next launch.
    ada.restart();
    EXPECT_THAT(ada.texts(), ElementsAre("QUIMBLY"));
    EXPECT_FALSE(ada.hardware.files.exists({Folder::Documents, LoadSave::kWelcomeVeskmail}));
}

TEST_F(Home, EveryKindOfEntryHasItsColourAndMarker) {
    constexpr Colour kRed{255, 0, 0};
    const struct {
        const char* name;
        EntryType type;
        MailState mail;
        Colour colour;
        std::vector<std::string> markers;
    } kinds[] = {
        {"Held Vesk", Held, MailState::None, kBlack, {}},
        {"Missed Call", Missed, MailState::None, kRed, {}},
        {"New Mail", Missed, MailState::New, kRed, {"icontmnew"}},
        {"Old Mail", Missed, MailState::Played, kRed, {"icontmold"}},
        {"Asks Me", ContactRequest, MailState::None, {255, 138, 0}, {"indcr"}},
        {"Said Yes", ContactConfirmed, MailState::None, kGreen, {"indcc"}},
        {"Busy Group", Group, MailState::GroupNew, kBlack, {"icontgrow", "mrightgreen", "indblpurple"}},
        {"Joined Group", Group, MailState::Joined, kBlack, {"icontgrow", "mrightgreen", "indblgreen"}},
        {"Inviting Group", Group, MailState::Invited, kBlack, {"icontgrow", "indblorange"}},
        {"Opened Group", Group, MailState::GroupPlayed, kBlack, {"icontgrow", "mrightgreen"}},
    };
    // Copied because the markers are rewritten below, "indcr" becoming "images/indcr.png", while
    // the table is constant.
    for (auto kind : kinds) {
        // Only the answer to a request of the user's own is listed.
        if (kind.type == ContactConfirmed)
            ada.app().contacts.addFav(ContactEntry::of(named(kind.name), Relation::Requested));
        file(named(kind.name), kind.type, kind.mail);
        for (std::string& marker : kind.markers) marker = "images/" + marker + ".png";
        // Compares whole vectors, so an extra marker or a different order fails as well, and an
        // empty list means a row without pictures.
        EXPECT_EQ(picturesBeside(ada, kind.name), kind.markers) << kind.name;
        EXPECT_EQ(colourOf(ada, kind.name), kind.colour) << kind.name;
    }
}

TEST_F(Home, ARowShowsInitialsUserNameAndAgeAndCutsANameAfter23Bytes) {
    file(named("exactly twenty-three by"), Held);
    // The first name has exactly 23 bytes and stays whole. This one has 24, so its first 23 are
    // kept, up to "al", and three dots follow.
    file(named("Twenty-four bytes in all"), Held);
    EXPECT_THAT(ada.texts(), IsSupersetOf({"exactly twenty-three by", "ET", "Twenty-four bytes in al...",
                                           "(user)", "2 minutes ago"}));
}

TEST_F(Home, AnAnswerActsOnTheEntryThatWasAskedAboutThoughTheListHasMoved) {
    // The files only have to exist, so that the test can tell whose recording was deleted.
    ada.hardware.files.write({Folder::Documents, "first.json"}, "[]");
    ada.hardware.files.write({Folder::Documents, "second.json"}, "[]");
    file(named("Olga Old"), Missed, MailState::New, "first.json");
    ada.swipeLeft("Olga Old");
    // Same person, type and mail state as the entry in question. The recording's name tells the
    // two apart.
    file(named("Olga Old"), Missed, MailState::New, "second.json");
    file(named("Nina New"), Missed);
    ada.answer(tBYesRemove);

    EXPECT_THAT(ada.texts(), IsSupersetOf({"Nina New", "Quimbly"}));
    EXPECT_THAT(ada.all("Olga Old"), SizeIs(1));
    EXPECT_FALSE(ada.hardware.files.exists({Folder::Documents, "first.json"}));
    EXPECT_TRUE(ada.hardware.files.exists({Folder::Documents, "second.json"}));
}

TEST_F(Home, RowsWithNobodyToAnswerOnlyExplainThemselves) {
    // The title of this row is the text for a secret vesk, not the name "Someone" given here.
    file({kAnonymousId, kAnonymousFbId, "Someone", "Someone"}, Missed);
    file(named("Asks Me"), ContactRequest);
    // For the app's own entries the first name carries the message, shown in the alert below, and
    // the full name is the row's title.
    file({kAppId, kAppId, "We have news", "Team"}, Missed);
    for (const std::string& title : {ada.tr(tTSecretVesk), std::string("Asks Me"), std::string("Team")}) {
        // A swipe to the right on these rows must not leave the home screen, as there is nobody to
        // call or write to.
        ada.swipeRight(title);
        EXPECT_TRUE(ada.shows(scene::veskopen)) << title;
    }

    ada.tap(tTSecretVesk);
    EXPECT_EQ(ada.alert().message, ada.tr(tLVeskAnonymous));
    ada.answer(tBOk);
    ada.tap("Team");
    EXPECT_EQ(ada.alert().message, "We have news");
}

TEST_F(Home, APullOfMoreThan60FetchesWhatWasMissed) {
    const size_t before = fetches();
    // The limit itself is not enough: a pull of 60 fetches nothing, one of 61 fetches once.
    pullToRefresh(ada, 60);
    EXPECT_EQ(fetches(), before);
    pullToRefresh(ada, 61);
    EXPECT_EQ(fetches(), before + 1);
}

TEST_F(Home, AfterManyVisitsAResumeFetchesOnce) {
    // Goes to the contacts and back three times. If each visit left something behind that reacts
    // to a resume, the count below would grow with the visits.
    for (int visit = 0; visit < 3; ++visit) {
        swipeBelowRows(ada, 80);
        ada.waitFor(scene::veskfbfriends);
        swipeBelowRows(ada, -80);
        ada.waitFor(scene::veskopen);
    }
    // Lets the fetches that the visits caused go out before the counting starts.
    world.run(1s);
    const size_t before = fetches();
    ada.suspendAndResume();
    EXPECT_EQ(fetches(), before + 1);
}

TEST_F(Home, AResumeFetchesNothingWhileACallRings) {
    Phone& bram = world.socialUser(kBram);
    // Calls Ada without using Bram's screen.
    bram.app().handoffs.requestLive(ada.state().me.person());
    ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
    world.run(1s);
    const size_t before = fetches();
    ada.suspendAndResume();
    // Gives a late fetch time to show itself before the count is compared.
    world.run(1s);
    EXPECT_TRUE(ada.hasAlert());
    EXPECT_EQ(fetches(), before);
}

TEST_F(Home, TheCoverTakesAllPressesUntilASignInThatIsTriedAgainSucceeds) {
    ada.link.setUp(false);
    ada.restart();
    while (ada.hasAlert()) ada.answer(1);
    ada.waitFor(scene::veskopen);
    // Neither press may open the contacts or the welcome's alert while the phone is not signed in.
    ada.tap("images/contacts.png");
    ada.tap("Quimbly");
    EXPECT_TRUE(ada.shows(scene::veskopen) && !ada.hasAlert());

    ada.link.setUp(true);
    // Nothing is pressed here: the sign-in is repeated by the app itself once the link is up, and
    // the connecting picture then goes.
    EXPECT_TRUE(world.runUntil([&] { return !ada.sees("images/indconnect.png"); }));
    EXPECT_TRUE(ada.state().me.logged_in);
}

TEST(HomeList, TheClickThatResumesTheAppStillCounts) {
    World world;
    Phone& phone = world.socialUser(kAda);
    // The finger goes down before the interruption and up after it, and the two must still make
    // one click on the row.
    phone.fingerDown(phone.find("Quimbly").box.centre());
    phone.suspendAndResume();
    phone.fingerUp();
    EXPECT_EQ(phone.alert().message, phone.tr(text::tMQBTM));
}

}  // namespace
}  // namespace quimbly::sim
