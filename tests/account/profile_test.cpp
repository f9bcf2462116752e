/*
 * Tests the profile screen on simulated phones that share one simulated server. Edits are made on
 * the screen, reach the user's cloud row when it is left or the user logs out, and are then
 * checked after a restart or through a search by a second phone. Many tests slow down or refuse
 * chosen requests to put a reply before or after a change of scene. Clearing `sent` just before
 * the step under test makes the later counts cover that step alone.
 */
#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using namespace text;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Tapped by its place, since it shows either a photo or the user's initials.
constexpr Point kAvatar{160, 85};

Phone& openProfile(Phone& phone) {
    phone.tap("images/profile.png");
    phone.waitFor(scene::veskprofile);
    return phone;
}

void goBack(Phone& phone) {
    phone.tap("images/back.png");
    phone.waitFor(scene::veskopen);
}

// Finds the field by its present text, so it also fails when the screen does not show that value.
void replace(Phone& phone, std::string_view shown, const std::string& value) {
    phone.tap(shown);
    phone.hardware.keyboard.edit(value);
    phone.pressReturn();
}

void takePhoto(Phone& phone) {
    phone.tap(kAvatar);
    phone.answer(tBChange);
    phone.takePhoto();
}

ContactEntry findNoor(Phone& searcher) {
    searcher.app().contacts.doSearch("noor");
    searcher.wait(500ms);
    // The person is expected in third place. With fewer results `at` throws, which fails the test.
    return searcher.state().people.searchresults.at(2);
}

TEST(Profile, EditsReachTheCloudOnceWhenTheScreenIsLeft) {
    World world;
    Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
    phone.link.sent.clear();
    // A visit without edits must send nothing.
    goBack(phone);
    EXPECT_THAT(phone.link.sentTo("/users/"), IsEmpty());

    openProfile(phone);
    // A name of blanks is not accepted: the full name further down still begins with Noor.
    replace(phone, "Noor", "   ");
    replace(phone, "Jansen", "de Wit");
    replace(phone, "noor@example.org", "wit@example.org");
    phone.tap("images/genderU.png");
    phone.tap("images/genderF.png");
    phone.tap("images/iconstoff.png");
    phone.tap("images/iconston.png");
    phone.tap("?");
    const Point thumb = phone.find("images/tzclock.png").box.centre();
    // Dragging to the right end gives the oldest group, shown as 75+ and stored as 13. The 80
    // units of vertical drift must not break off the drag.
    phone.drag(thumb, {319, thumb.y + 80});
    EXPECT_THAT(phone.all("75+"), SizeIs(1));
    goBack(phone);
    // All the edits of the visit travel in one request.
    EXPECT_THAT(phone.link.sentTo("/users/"), SizeIs(1));

    phone.restart();
    const UserSettings& stored = phone.state().uSet;
    EXPECT_EQ(stored.myFullName, "Noor de Wit");
    EXPECT_EQ(stored.myEmail, "wit@example.org");
    EXPECT_EQ(stored.myGender, Gender::Female);
    EXPECT_EQ(stored.myST, Consent::Yes);
    EXPECT_EQ(stored.myAge, 13);
}

TEST(Profile, ASocialUserChangesSettingsButNoNames) {
    World world;
    Phone& phone = openProfile(world.socialUser(kAda));
    // Neither the name nor the avatar of a social user reacts: no keyboard comes up and no choice
    // is offered.
    phone.tap("Ada");
    phone.tap(kAvatar);
    EXPECT_FALSE(phone.hardware.keyboard.focus());
    EXPECT_FALSE(phone.hasAlert());

    phone.tap("images/iconstoff.png");
    EXPECT_TRUE(phone.sees(tCSTProfileFB));
    phone.tap("images/iconston.png");
    goBack(phone);
    phone.restart();
    EXPECT_EQ(phone.state().uSet.myST, Consent::Yes);
}

TEST(Profile, AnUpdateThatFailsIsToldAndTakenBack) {
    World world;
    world.emailUser("Taken", "Already");
    Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
    replace(phone, "noor@example.org", "taken@example.org");
    goBack(phone);
    EXPECT_EQ(phone.alert().message, phone.tr(tLEmailTaken));
    phone.answer(tBOk);

    phone.link.answer("/users/");
    // Finding the old address on the reopened screen shows that the refused one was taken back.
    replace(openProfile(phone), "noor@example.org", "new@example.org");
    goBack(phone);
    EXPECT_EQ(phone.alert().message, phone.tr(tLError));
}

TEST(Profile, OthersSeeThePhotoUntilItIsRemoved) {
    World world;
    Phone& noor = openProfile(world.emailUser("Noor", "Jansen"));
    Phone& ada = world.socialUser(kAda);
    const File photo = FileHandling::pictureOf(noor.state().me.person());
    takePhoto(noor);
    // Lets the upload finish before the screen is left.
    world.run(300ms);
    EXPECT_TRUE(noor.sees(photo.name));
    goBack(noor);
    EXPECT_EQ(findNoor(ada).imagefile, photo.name);
    // The simulated picture spells out its size and quality, so the shrinking can be checked on
    // the phone that received it.
    EXPECT_EQ(ada.hardware.files.read(photo), "\xFF\xD8\xFF 50x50 at quality 0.1");

    openProfile(noor).tap(kAvatar);
    noor.answer(tBContactRemove);
    // Without a photo the avatar falls back to the initials.
    EXPECT_TRUE(noor.sees("NJ"));
    goBack(noor);
    EXPECT_EQ(findNoor(ada).imagefile, kNone);
}

TEST(Profile, APhotoUploadedAfterLeavingIsSavedAndSurvivesTheNextVisit) {
    World world;
    Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
    // Holds the upload for longer than it takes to leave the screen and open it again.
    phone.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/upload/") != std::string::npos ? 2s : 0s;
    };
    takePhoto(phone);
    goBack(phone);
    replace(openProfile(phone), "Jansen", "Smit");
    // The upload ends during the second visit, beside an edit that has not been saved yet. Neither
    // may overwrite the other.
    world.run(3s);
    goBack(phone);
    phone.restart();
    EXPECT_TRUE(phone.state().uSet.hasPhoto());
    EXPECT_EQ(phone.state().uSet.myLastName, "Smit");
}

TEST(Profile, TheOwnPicturesDocumentsCopyIsFetchedOnlyOnceTheCacheHasOne) {
    World world;
    Phone& phone = world.emailUser("Noor", "Jansen");
    const File cached = FileHandling::pictureOf(phone.state().me.person());
    const File kept{Folder::Documents, cached.name};
    phone.link.sent.clear();
    phone.restart();
    // Without a photo just one request goes out, and none for the copy in Documents.
    EXPECT_THAT(phone.link.sentTo(cached.name), SizeIs(1));

    takePhoto(openProfile(phone));
    goBack(phone);
    // With both copies gone, the restart has to fetch each of them, which makes two requests for
    // the same name.
    for (const File& file : {cached, kept}) phone.hardware.files.remove(file);
    phone.link.sent.clear();
    phone.restart();
    EXPECT_THAT(phone.link.sentTo(cached.name), SizeIs(2));
    EXPECT_EQ(phone.hardware.files.read(kept), phone.hardware.files.read(cached));
}

TEST(Profile, ClearingTheCacheFetchesThePicturesAgain) {
    World world;
    // A friend, and somebody whom only the recent list names.
    const File bram = FileHandling::pictureOf(world.socialUser(kBram).state().me.person());
    Phone& noor = openProfile(world.emailUser("Noor", "Jansen"));
    takePhoto(noor);
    world.run(300ms);
    goBack(noor);
    const File noorsPhoto = FileHandling::pictureOf(noor.state().me.person());
    Phone& phone = world.socialUser(kAda);
    // Makes Noor known to this phone through the recent list alone.
    phone.app().recentLists.updateVeskes(RecentEntry::of(noor.state().me.person(), EntryType::Held, 0));
    openProfile(phone);

    // Old contents under the right names show whether the pictures are really fetched again, and
    // the unrelated file shows that the whole folder is emptied.
    for (const File& picture : {bram, noorsPhoto}) phone.hardware.files.write(picture, "stale");
    phone.hardware.files.write({Folder::Caches, "anything"}, "else");
    phone.tap("images/iconcc.png");
    phone.answer(tBOk);
    world.run(500ms);
    EXPECT_FALSE(phone.hardware.files.exists({Folder::Caches, "anything"}));
    for (const File& picture : {bram, noorsPhoto}) {
        // A missing file counts as stale too, so deleting without fetching fails here.
        EXPECT_NE(phone.hardware.files.read(picture).value_or("stale"), "stale") << picture.name;
    }
}

TEST(Profile, LoggingOutSavesTheChangesOfTheVisitFirstAndEndsOnTheChoice) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
    const File photo = FileHandling::pictureOf(phone.state().me.person());
    takePhoto(phone);
    world.run(300ms);
    replace(phone, "Jansen", "Smit");
    phone.link.sent.clear();
    // Holds the saving of the row for a second, so that the check after 500ms falls while the
    // logout is waiting for it.
    phone.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/users/") != std::string::npos ? 1s : 0s;
    };
    phone.tap("images/iconlor.png");
    phone.answer(tBOk);
    // Going back during the logout must not save the row a second time.
    phone.tap("images/back.png");
    world.run(500ms);
    // The session that may write the row ends only once the row has answered.
    EXPECT_THAT(phone.link.sentTo("/logout"), IsEmpty());
    phone.waitFor(scene::vesklogreg);
    EXPECT_THAT(phone.link.sentTo("/users/"), SizeIs(1));
    EXPECT_THAT(phone.link.sentTo("/tag/del"), SizeIs(1));
    EXPECT_FALSE(phone.hardware.files.exists({Folder::Documents, "login15d.json"}));

    // Seen from another phone, both the new name and the photo have reached the cloud.
    const ContactEntry noor = findNoor(ada);
    EXPECT_EQ(std::tie(noor.name, noor.imagefile), std::tuple("Noor Smit", photo.name));
}

TEST(Profile, TheEditsOfASessionThatEndsWhileItShowsWaitForTheSameUserToSignInAgain) {
    // The end is learnt from another request while the screen shows, or from the save as it is left.
    for (const std::string refused : {"getgroups", "/users/"}) {
        World world;
        Phone& ada = world.socialUser(kAda);
        // A second user, who later signs in on Noor's phone.
        world.emailUser("Erin", "Smit");
        Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
        const File photo = FileHandling::pictureOf(phone.state().me.person());
        takePhoto(phone);
        world.run(300ms);
        phone.tap("images/genderU.png");
        phone.tap("images/genderF.png");
        phone.link.answer(refused, {400, R"({"code":209,"error":"Invalid session token"})"});
        refused == "getgroups" ? phone.app().cloud.run("getgroups", {}) : phone.tap("images/back.png");
        world.run(2s);
        EXPECT_TRUE(phone.shows(scene::vesklogreg)) << refused;
        // Whichever request learns of the end, the user is told once.
        ASSERT_THAT(phone.hardware.dialogs.queue, SizeIs(1)) << refused;
        EXPECT_EQ(phone.alert().title, phone.tr(tTSessionEnded)) << refused;
        phone.answer(tBOk);
        // Ends the scripted refusal, so that the logins below can succeed.
        phone.link.intercept = nullptr;

        // Somebody else on the same phone does not take them.
        phone.link.sent.clear();
        phone.app().signIn.logIn("erin", World::kPassword, SignIn::Origin::LoginScreen, [](bool) {});
        world.run(2s);
        EXPECT_THAT(phone.link.sentTo("/users/"), IsEmpty()) << refused;
        EXPECT_EQ(phone.state().uSet.myGender, Gender::Unknown) << refused;
        phone.app().signIn.logOut();

        // Noor's own login sends the edits that were kept, in one request and without an alert.
        phone.app().signIn.logIn("noor", World::kPassword, SignIn::Origin::LoginScreen, [](bool) {});
        world.run(2s);
        EXPECT_THAT(phone.link.sentTo("/users/"), SizeIs(1)) << refused;
        EXPECT_FALSE(phone.hasAlert()) << refused;
        EXPECT_EQ(findNoor(ada).imagefile, photo.name) << refused;
        // The restart shows that the edits are in the stored settings as well.
        phone.restart();
        EXPECT_EQ(phone.state().uSet.myGender, Gender::Female) << refused;
        EXPECT_TRUE(phone.state().uSet.hasPhoto()) << refused;
    }
}

TEST(Profile, APhotoStillOnItsWayWhenTheUserLogsOutIsSavedFirst) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
    const File photo = FileHandling::pictureOf(phone.state().me.person());
    phone.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/upload/") != std::string::npos ? 1s : 0s;
    };
    // Logs out without giving the upload time to finish, so the logout has to wait for it and then
    // save the photo's name.
    takePhoto(phone);
    phone.tap("images/iconlor.png");
    phone.answer(tBOk);
    phone.waitFor(scene::vesklogreg);
    EXPECT_EQ(findNoor(ada).imagefile, photo.name);
}

TEST(Profile, ALogoutWaitsForTheCloudRowOnlyAFewSeconds) {
    World world;
    Phone& phone = openProfile(world.emailUser("Noor", "Jansen"));
    replace(phone, "Jansen", "Smit");
    phone.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/users/") != std::string::npos ? 20s : 0s;
    };
    phone.tap("images/iconlor.png");
    phone.answer(tBOk);
    // After 2.5s the logout is still waiting, and after 3.5s it has given up, long before the 20s
    // of the reply.
    world.run(2500ms);
    EXPECT_TRUE(phone.shows(scene::veskprofile));
    world.run(1s);
    EXPECT_EQ(phone.scene(), scene::vesklogreg);
    // Runs past the late reply, which must not raise an alert after the logout.
    world.run(20s);
    EXPECT_FALSE(phone.hasAlert());
}

TEST(Profile, ANewNameShowsAtOnceOnTheScreenAndInTheNextVesk) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& noor = openProfile(world.emailUser("Noor", "Jansen"));
    replace(noor, "Noor", "Zoe");
    // The initials follow the new name before anything is saved.
    EXPECT_TRUE(noor.sees("ZJ"));
    goBack(noor);
    world.liveVesk(noor, ada);
    EXPECT_TRUE(noor.sees("ZJ") && ada.sees("ZJ"));
    EXPECT_FALSE(noor.sees("NJ") || ada.sees("NJ"));
}

}  // namespace
}  // namespace quimbly::sim
