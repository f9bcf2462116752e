/*
 * Drives the registration, login, password reset and report forms on simulated phones, by taps and
 * typing, against a simulated server. Each test builds its own `World`, adds a phone, walks to the
 * form and fills it in. It then checks what the user sees, such as alerts and scenes, and often
 * what went over the link or survives a restart. `refusal` presses a button and both reads and
 * closes the alert that follows, so it also serves for messages of success and for confirmations.
 */
#include <fstream>
#include <regex>

#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using namespace text;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using Values = std::vector<std::string>;

/// Opens the box under `label`, and types the values with the return key after each.
void fillIn(Phone& phone, const Phrase& label, const Values& values) {
    // The tap is placed relative to the label, because an empty box has no text to find. With yB
    // at 480, u is 400 / 26, about 15.4, and the tap lands about 28 under the label's centre.
    const double u = (phone.app().dim.yB - 80) / 26;
    phone.tap(phone.find(phone.tr(label)).box.centre() + Point{0, 1.8 * u});
    // Return moves the editor on to the next field, so the values must stand in the form's own
    // order. An empty list just opens the editor.
    for (const std::string& value : values) {
        phone.hardware.keyboard.edit(value);
        phone.pressReturn();
    }
}

// Returns the phone, so that calls can be nested to walk through several scenes.
Phone& on(Phone& phone, const Phrase& choice, std::string_view scene) {
    phone.tap(choice);
    phone.waitFor(scene);
    return phone;
}

/// Presses the action, and returns the message of the alert that follows, which it closes.
std::string refusal(Phone& phone, std::string_view action) {
    phone.tap(action);
    // Gives a request over the simulated link time to be answered, for refusals that come from the
    // server.
    phone.wait(100ms);
    const std::string message = phone.alert().message;
    phone.answer(tBOk);
    return message;
}

void logIn(Phone& phone, const std::string& username, const std::string& password) {
    fillIn(phone, tLUsername, {username, password});
    phone.tap("images/iconli.png");
    phone.wait(100ms);
}

TEST(Registration, ANewUserIsSignedInNowAndAtTheNextStart) {
    World world;
    Phone& phone = on(world.addPhone(), tLRegister, scene::veskreg);
    // The values are the username, the password twice, the first name, the last name and the
    // address. The username must come back in lower case.
    fillIn(phone, tLUsername, {"NoOr", "sésame", "sésame", "Noor", "de Wit", "noor@example.org"});
    EXPECT_TRUE(phone.sees("noor"));
    // One mask for the password and one for its repetition.
    EXPECT_THAT(phone.all("*******"), SizeIs(2));

    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tLRegNew, "noor"));
    phone.waitFor(scene::veskopen);
    // The editor's fields must not stay behind once the form's screen has gone.
    EXPECT_EQ(phone.hardware.keyboard.fieldCount(), 0);
    // The restart shows that the login was stored, and not just held in memory.
    phone.restart();
    EXPECT_EQ(phone.state().me.fb_full_name, "Noor de Wit");

    // The username and the search name are in lower case, while the password and the shown names
    // keep what was typed.
    const Json row{{"username", "noor"},
                   {"password", "sésame"},
                   {"email", "noor@example.org"},
                   {"uFirstName", "Noor"},
                   {"uLastName", "de Wit"},
                   {"uFullName", "Noor de Wit"},
                   {"uGender", "U"},
                   {"uAge", 0},
                   {"uTZ", 0},
                   {"uLType", "E"},
                   {"uST", "N"},
                   {"uSearchName", "noor de wit"}};
    EXPECT_EQ(parseJson(phone.link.sentTo("/users").at(0).body), row);
}

TEST(Registration, EveryRefusalIsToldAndLeavesTheFormUsable) {
    World world;
    world.emailUser("Taken", "Already");
    Phone& phone = on(world.addPhone(), tLRegister, scene::veskreg);
    // Several cases break more than one rule, which fixes the order of the checks. In the first, a
    // missing last name wins over differing passwords and a bad address; in the third, passwords
    // that differ only in case win over the bad address. The last two pass the checks on the form
    // and clash with the user made above.
    const std::pair<Values, Phrase> cases[] = {
        {{"noor", "a", "b", "Noor", "", "nonsense"}, tLRegCheck},
        {{"noor", "a", "a", "Noor", "Wit", ""}, tLRegCheck},
        {{"noor", "a", "A", "Noor", "Wit", "nonsense"}, tLPwdCheck},
        {{"noor", "a", "a", "Noor", "Wit", "n@@example.org"}, tLEmailCheck},
        {{"Taken", "a", "a", "Noor", "Wit", "noor@example.org"}, tLUsernameTaken},
        {{"noor", "a", "a", "Noor", "Wit", "taken@example.org"}, tLEmailTaken},
    };
    for (const auto& [values, expected] : cases) {
        // The same form is used throughout, so each case also types over what the previous one
        // left.
        fillIn(phone, tLUsername, values);
        EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(expected));
        // An empty last value leaves nothing to look for on the screen.
        EXPECT_TRUE(values.back().empty() || phone.sees(values.back()));
    }
    // The form still holds the taken address, but without a link the general error is told
    // instead.
    phone.link.setUp(false);
    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tLError));
}

TEST(Registration, TheEditorWalksTheFieldsAndCutsAtAWholeCharacter) {
    World world;
    Phone& phone = on(world.addPhone(), tLRegister, scene::veskreg);
    // Types nothing, so the editor stays at the first field, which has no previous one.
    fillIn(phone, tLUsername, {});
    EXPECT_FALSE(phone.sees(tLPrevious));
    // In UTF-8 the é takes two bytes, so the text would reach 36 bytes with it. The 34 that are
    // left show that it was dropped whole, and that the shorter `!` did not slip in after it.
    phone.type(std::string(34, 'x') + "é!");
    phone.tap(tLNext);
    EXPECT_TRUE(phone.hardware.keyboard.focus()->style.secure);
    phone.tap(tLPrevious);
    EXPECT_EQ(phone.hardware.keyboard.focus()->text, std::string(34, 'x'));
    // A tap outside the editor puts the keyboard away without leaving the form.
    phone.tap(Point{160, 500});
    EXPECT_FALSE(phone.hardware.keyboard.focus());
    EXPECT_EQ(phone.scene(), scene::veskreg);
}

TEST(Login, AWrongPasswordIsForgottenAndTheRightOneSignsIn) {
    World world;
    world.emailUser("Noor", "Jansen");
    Phone& phone = on(world.addPhone(), tLLogin, scene::vesklogin);
    EXPECT_EQ(refusal(phone, "images/iconli.png"), phone.tr(tLLoginCheck));

    fillIn(phone, tLUsername, {"NOOR", "wrong"});
    EXPECT_EQ(refusal(phone, "images/iconli.png"), phone.tr(tLLoginIncorrect));
    // A refused password must not be kept, as the next start would sign in with it.
    EXPECT_THAT(phone.hardware.credentials.secrets, IsEmpty());

    // Forgets the failed attempt, so that the count below covers the right password alone.
    phone.link.sent.clear();
    logIn(phone, "NOOR", World::kPassword);
    // A second press must not lead to a second login request.
    phone.tap("images/iconli.png");
    phone.waitFor(scene::veskopen);
    EXPECT_THAT(phone.link.sentTo("/login"), SizeIs(1));
}

TEST(Login, IsAskedForAgainWhenTheStoredPasswordIsGoneOrRefused) {
    World world;
    Phone& phone = world.emailUser("Noor", "Jansen");
    // With no password stored there is nothing to try, so the form appears without an alert.
    // Further down a stored but wrong one is tried and refused, which is told.
    phone.hardware.credentials.secrets.clear();
    phone.restart();
    EXPECT_TRUE(phone.shows(scene::vesklogin));
    EXPECT_FALSE(phone.hasAlert());

    logIn(phone, "noor", World::kPassword);
    phone.hardware.credentials.secrets.begin()->second = "changed elsewhere";
    phone.restart();
    EXPECT_TRUE(phone.shows(scene::vesklogin));
    EXPECT_EQ(phone.alert().message, phone.tr(tLLoginIncorrect));
}

TEST(PasswordReset, TheMailedLinkSetsANewPassword) {
    World world;
    world.emailUser("Noor", "Jansen");
    Phone& phone = on(on(world.addPhone(), tLLogin, scene::vesklogin), tMForgotPassword, scene::veskresetpwd);
    EXPECT_EQ(refusal(phone, "images/iconrp.png"), phone.tr(tLEmailCheck));
    fillIn(phone, tLEmail, {"nobody@example.org"});
    EXPECT_EQ(refusal(phone, "images/iconrp.png"), phone.tr(tMEmailUnknown));
    fillIn(phone, tLEmail, {"noor@example.org"});
    EXPECT_THAT(refusal(phone, "images/iconrp.png"), HasSubstr("noor@example.org"));
    phone.waitFor(scene::vesklogreg);

    // Directory order is unspecified, so this counts on the reset mail being the only one in the
    // outbox.
    std::ifstream file(std::filesystem::directory_iterator(world.server.dataDir() / "outbox")->path());
    const std::string mail(std::istreambuf_iterator<char>(file), {});
    std::smatch link;
    ASSERT_TRUE(std::regex_search(mail, link, std::regex(R"((http://[^?\s]+)\?(\S+))")));
    // Sends the link's query back as the body of a form with the new password added: a query of
    // `a=1` becomes `a=1&password=fresh`.
    world.server.handle({.method = "POST", .url = link[1], .body = link[2].str() + "&password=fresh"},
                        [](auto) {});

    logIn(on(phone, tLLogin, scene::vesklogin), "noor", "fresh");
    phone.waitFor(scene::veskopen);
}

TEST(PasswordReset, AFailureIsToldAndTheAddressStaysForTheNextTry) {
    World world;
    world.emailUser("Noor", "Jansen");
    Phone& phone = on(on(world.addPhone(), tLLogin, scene::vesklogin), tMForgotPassword, scene::veskresetpwd);
    fillIn(phone, tLEmail, {"noor@example.org"});
    phone.link.setUp(false);
    EXPECT_EQ(refusal(phone, "images/iconrp.png"), phone.tr(tLError));
    EXPECT_TRUE(phone.sees("noor@example.org"));
    phone.link.setUp(true);
    // Nothing is typed again, so this succeeds only with the address that stayed in the form.
    EXPECT_THAT(refusal(phone, "images/iconrp.png"), HasSubstr("noor@example.org"));
}

TEST(PasswordReset, AServerWithAFullDiskIsToldInItsOwnWords) {
    World world;
    world.emailUser("Noor", "Jansen");
    Phone& phone = on(world.addPhone(), tLLogin, scene::vesklogin);
    // The same answer meets both the login and the reset request below.
    phone.link.answer("/parse/1/",
                      {507, R"({"code":507,"error":"The server's disk is full. Try again later."})"});
    logIn(phone, "noor", World::kPassword);
    EXPECT_EQ(phone.alert().message, phone.tr(tLDiskFull));
    phone.answer(tBOk);

    on(phone, tMForgotPassword, scene::veskresetpwd);
    fillIn(phone, tLEmail, {"noor@example.org"});
    EXPECT_EQ(refusal(phone, "images/iconrp.png"), phone.tr(tLDiskFull));
    EXPECT_TRUE(phone.sees("noor@example.org"));
}

Phone& onReport(Phone& phone) {
    phone.tap("images/profile.png");
    phone.waitFor(scene::veskprofile);
    phone.tap("images/iconreport.png");
    // This answer picks the reason that the tests expect as `tLTypeAbuse[1]`.
    phone.answer(2);
    phone.waitFor(scene::veskreport);
    return phone;
}

TEST(Report, IsCheckedConfirmedAndStoredInEnglish) {
    World world;
    // A user in another language than English, so that the reason shown can be told from the one
    // stored.
    Phone& phone = onReport(world.emailUser("Noor", "Jansen", {.language = "nl"}));
    EXPECT_TRUE(phone.sees(tLTypeAbuse[1]));
    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tLReportCheck));

    // The username is to be stored in lower case, and the 400 characters of the explanation cut to
    // 300.
    fillIn(phone, tLAboutFullName, {"Bad Actor", "BAD", std::string(400, 'x')});
    phone.tap("images/iconreg.png");
    phone.answer(tBCancel);
    EXPECT_THAT(phone.link.sentTo("UserReport"), IsEmpty());
    // Here the alert is the question whether to send, and closing it with OK confirms. The next
    // alert then tells the result.
    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tMReportSure));
    EXPECT_EQ(phone.alert().message, phone.tr(tMReportSent));
    phone.answer(tBOk);
    phone.waitFor(scene::veskprofile);

    const Json report{{"fromUserId", phone.state().me.user_id},
                      {"fromEmail", "noor@example.org"},
                      {"fromFirst", "Noor"},
                      {"fromFull", "Noor Jansen"},
                      {"aboutUsername", "bad"},
                      {"aboutFull", "Bad Actor"},
                      {"reasonShort", tLTypeAbuse[1].in(Language::English)},
                      {"reasonLong", std::string(300, 'x')}};
    EXPECT_EQ(parseJson(phone.link.sentTo("UserReport").at(0).body), report);
}

TEST(Report, AFailureIsToldAndWhatWasTypedStaysForTheNextTry) {
    World world;
    Phone& phone = onReport(world.emailUser("Noor", "Jansen"));
    fillIn(phone, tLAboutFullName, {"Bad Actor", "bad", "Rude"});
    phone.link.setUp(false);
    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tMReportSure));
    phone.wait(500ms);
    EXPECT_EQ(phone.alert().message, phone.tr(tLError));
    phone.answer(tBOk);
    EXPECT_TRUE(phone.sees("Bad Actor") && phone.sees("bad") && phone.sees("Rude"));

    phone.link.setUp(true);
    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tMReportSure));
    EXPECT_EQ(phone.alert().message, phone.tr(tMReportSent));
    // Takes the last request, since the failed attempt may have been recorded before it.
    EXPECT_EQ(parseJson(phone.link.sentTo("UserReport").back().body)["reasonLong"], "Rude");
}

TEST(Report, AnAddressThatTheUserNeverGaveIsAskedFor) {
    World world;
    Phone& phone = world.socialUser(kAda);
    // Saves a profile without an address before the screen opens, as the form takes the sender's
    // address from there.
    UserSettings settings = phone.state().uSet;
    settings.myEmail = kNone;
    phone.app().loadsave.saveProfile(settings);
    onReport(phone);
    EXPECT_TRUE(phone.sees(kNone));
    // The username is left empty, yet the complaint is about the address: a report may go without
    // a username.
    fillIn(phone, tLAboutFullName, {"Bad Actor", "", "Rude"});
    EXPECT_EQ(refusal(phone, "images/iconreg.png"), phone.tr(tLEmailCheck));
}

TEST(Report, AReplyAfterTheScreenWasLeftShowsNothing) {
    World world;
    Phone& phone = onReport(world.emailUser("Noor", "Jansen"));
    fillIn(phone, tLAboutFullName, {"Bad Actor", "", "Rude"});
    // The reply takes longer than the 100ms that `refusal` waits, so it arrives after the screen
    // has been left.
    phone.link.latency = 1s;
    refusal(phone, "images/iconreg.png");
    phone.app().gotoScene(scene::veskopen, Effect::Fade, 100ms);
    world.run(3s);
    EXPECT_FALSE(phone.hasAlert());
    EXPECT_TRUE(phone.shows(scene::veskopen));
}

}  // namespace
}  // namespace quimbly::sim
