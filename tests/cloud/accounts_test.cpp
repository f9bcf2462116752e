#include <random>
#include "cloud/cloud_test.h"

#include <fmt/core.h>

#include "engine/util/strings.h"
#include "engine/util/url.h"

namespace quimbly::test {
namespace {

using CloudAccounts = CloudTest;

struct Case {
    Json fields;
    Code code;
};

TEST_F(CloudAccounts, ALoginGivesTheRowAsItWasRegisteredAndChanged) {
    Json row = registration("Zoë", "O'Neill");
    row["username"] = "Zo" + freshWord();
    row["email"] = "Zo" + freshWord() + "@Example.org";
    User& zoe = newUser(row);
    row.erase("password");
    EXPECT_TRUE(holds(zoe.logIn(lowerCase(zoe.username)).body, row));

    const Json profile{{"uFirstName", "Zo"},
                       {"uLastName", ""},
                       {"uFullName", "Zo 🙂"},
                       {"uSearchName", "zo 🙂"},
                       {"uGender", "F"},
                       {"uAge", 31},
                       {"uPic", "-"},
                       {"uST", "Y"},
                       {"email", zoe.email}};
    for (const Json& change : {profile, Json{{"uGroups", {"c", "a", "b"}}}, Json{{"uGroups", Json::array()}},
                               Json{{"email", freshWord() + "@example.org"}}}) {
        EXPECT_EQ(zoe.update(change).code, kOk);
        row.update(change);
        const Json stored = zoe.logIn(zoe.username).body;
        EXPECT_TRUE(holds(stored, row));
        EXPECT_FALSE(stored.contains("password"));
    }
    EXPECT_TRUE(holds(zoe.forge("GET", "/users/me").body, row));
}

TEST_F(CloudAccounts, BadRegistrationsAndLoginsAreRefused) {
    User& ann = newUser();
    User& other = stranger();
    const Case cases[] = {
        {{{"username", upperCase(ann.username)}}, kUsernameTaken},
        {{{"email", upperCase(ann.email)}}, kEmailTaken},
        {{{"email", "nobody"}}, kBadEmail},
        {{{"email", "a@b.c\nBcc: d"}}, kBadEmail},
        {{{"username", ""}}, kNoUsername},
        {{{"username", "two\nlines"}}, kNoUsername},
        {{{"password", ""}}, kNoPassword},
        {{{"uFbId", "1001"}}, kForbidden},
        {{{"uLType", "F"}}, kForbidden},
    };
    for (const Case& bad : cases) {
        Json fields = registration();
        fields.update(bad.fields);
        EXPECT_EQ(other.signUp(fields).code, bad.code) << bad.fields;
    }
    EXPECT_EQ(other.logIn(ann.username, "wrong").code, kWrongLogin);
    EXPECT_EQ(other.logIn(freshWord()).code, kWrongLogin);
    EXPECT_EQ(other.cloud.sessionToken(), "");
}

TEST_F(CloudAccounts, AUserChangesOnlyTheirOwnProfile) {
    User &ann = newUser(), &bob = newUser();
    const Json before = ann.forge("GET", "/users/me").body;
    const Case cases[] = {
        {{{"uFbId", "1001"}}, kForbidden},
        {{{"uLType", "F"}}, kForbidden},
        {{{"username", freshWord()}}, kForbidden},
        {{{"password", "another"}}, kForbidden},
        {{{"ACL", {{"*", {{"read", true}, {"write", true}}}}}}, kForbidden},
        {{{"authData", {{"anonymous", nullptr}}}}, kForbidden},
        {{{"authData", {{"facebook", {{"id", "1001"}, {"access_token", ann.accessTokenOf("1001")}}}}}},
         kForbidden},
        {{{"authData", {{"facebook", {{"id", "1001"}, {"access_token", "x"}}}}}}, kForbidden},
        {{{"authData", "facebook"}}, kForbidden},
        {{{"isAdmin", true}}, kForbidden},
        {{{"uAge", "old"}}, kWrongType},
        {{{"uFullName", std::string(255, 'x')}}, kWrongType},
        {{{"uGroups", {1, 2}}}, kWrongType},
        {{{"email", bob.email}, {"uAge", 9}}, kEmailTaken},
    };
    for (const Case& bad : cases) EXPECT_EQ(ann.update(bad.fields).code, bad.code) << bad.fields;
    for (User* other : {&bob, &stranger()}) {
        EXPECT_EQ(other->call(&CloudClient::updateUser, ann.id, Json{{"uAge", 9}}).code, kNotThatUser);
    }
    EXPECT_EQ(ann.forge("GET", "/users/me").body, before);
}

TEST_F(CloudAccounts, ASocialLoginNeedsThatPersonsToken) {
    User &first = socialUser("1001"), &again = stranger();
    const Json profile{{"uFullName", "Ada " + freshWord()}, {"email", freshWord() + "@example.org"}};
    EXPECT_EQ(first.update(profile).code, kOk);
    EXPECT_EQ(first.update({{"uLType", "E"}}).code, kForbidden);

    // One person who has an account by now, and one who never gets one.
    for (const std::string victim : {"1001", "1005"}) {
        for (const std::string& token : {again.accessTokenOf("1002"), freshWord(), std::string()}) {
            EXPECT_EQ(again.logInSocially(victim, token).code, kWrongLogin) << victim;
        }
    }
    const Json row = again.logInSocially("1001", again.accessTokenOf("1001")).body;
    EXPECT_TRUE(holds(row, {{"objectId", first.id}, {"uFbId", "1001"}, {"uLType", "F"}}));
    EXPECT_TRUE(holds(row, profile));
    EXPECT_EQ(again.logIn(first.username).code, kWrongLogin);
}

TEST_F(CloudAccounts, LogoutEndsThatPhonesTokenOnly) {
    User &ann = newUser(), &tablet = stranger();
    tablet.logIn(ann.username);
    const std::string token = ann.cloud.sessionToken();
    EXPECT_EQ(ann.call(&CloudClient::logOut).code, kOk);
    EXPECT_EQ(ann.forge("GET", "/users/me", {}, token).code, kBadToken);
    EXPECT_EQ(ann.forge("POST", "/functions/getveskesio", Json::object(), token).code, kBadToken);
    EXPECT_EQ(tablet.run("getveskesio", Json::object()).code, kOk);
}

TEST_F(CloudAccounts, APasswordResetCanBeAskedFor) {
    User &ann = newUser(), &other = stranger();
    EXPECT_EQ(other.call(&CloudClient::requestPasswordReset, upperCase(ann.email)).code, kOk);
    EXPECT_EQ(other.logIn(ann.username).code, kOk);

    // Parse Server does not tell that an address is unknown.
    const int unknown = other.call(&CloudClient::requestPasswordReset, freshWord() + "@example.org").code;
    EXPECT_TRUE(unknown == kEmailUnknown || (unknown == kOk && !ownServer_)) << unknown;
}

/// A login that says where it comes from.
Answer logInFrom(User& phone, const std::string& username, const std::string& password) {
    return phone.forge("POST", "/login", {{"username", username}, {"password", password}}, "");
}

TEST_F(CloudAccounts, GuessesHoldOffAnAccountWithoutSigningItsOwnerOut) {
    User &ann = newUser(), &guesser = stranger(), &owner = stranger();
    guesser.address = freshAddress();
    owner.address = freshAddress();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(logInFrom(guesser, ann.username, "guess").code, kWrongLogin);

    // Not even the right password is tried now, and it is not called wrong, so that a phone keeps it.
    EXPECT_EQ(logInFrom(owner, ann.username, User::kPassword).code, kTooMany);
    EXPECT_EQ(logInFrom(guesser, ann.username, "guess").code, kTooMany);
    EXPECT_EQ(ann.run("getveskesio", Json::object()).code, kOk);
    const User& bob = newUser();
    EXPECT_EQ(logInFrom(guesser, bob.username, User::kPassword).code, kOk);
}

TEST_F(CloudAccounts, AnAddressThatGuessesIsHeldOff) {
    User &ann = newUser(), &guesser = stranger(), &neighbour = stranger(), &other = stranger();
    // A subscriber's network of 56 bits, and the one beside it.
    std::random_device chance;
    const std::string network = fmt::format("2001:db8:{:x}:{:02x}", chance() % 0xffff, chance() % 0x100);
    guesser.address = network + "01::1";
    neighbour.address = network + "ff::2";
    other.address = freshAddress();
    // A name that nobody has is checked against a stand-in password, which is no better a guess than any.
    for (int i = 0; i < 50; ++i) {
        const Answer guess = logInFrom(guesser, freshWord(), i % 2 ? "guess" : "nobody");
        ASSERT_EQ(guess.code, kWrongLogin) << i;
        ASSERT_EQ(guess.status, 404) << i;
    }
    EXPECT_EQ(logInFrom(guesser, ann.username, User::kPassword).code, kTooMany);
    EXPECT_EQ(logInFrom(neighbour, ann.username, User::kPassword).code, kTooMany);
    EXPECT_EQ(logInFrom(other, ann.username, User::kPassword).code, kOk);
}

TEST_F(CloudAccounts, GuessesAtOnceAtOneAccountAreTenAtMost) {
    const User& ann = newUser();
    const std::vector<int> codes =
        postAtOnce("/login", std::vector<Json>(50, {{"username", ann.username}, {"password", "guess"}}));
    EXPECT_EQ(std::ranges::count(codes, kWrongLogin), 10);
    EXPECT_EQ(std::ranges::count(codes, kTooMany), 40);
}

TEST_F(CloudAccounts, SignUpsAtOnceInTwoSpellingsMakeOneAccount) {
    // Pairs of one name, and pairs of one address, each differing only in case.
    constexpr int kPairs = 8;
    std::vector<std::string> waiting;
    for (int i = 0; i < kPairs; ++i) waiting.insert(waiting.end(), {"username", "email"});
    // A pair of which either is refused as the server is busy, an honest answer that a phone sends again, was
    // not answered at once; it is made again under new names for the next try, with the others that were not.
    for (int tries = 0; !waiting.empty(); ++tries) {
        ASSERT_LT(tries, 10) << "the server stayed busy";
        if (tries > 0) runUntil([] { return false; }, 1s);
        std::vector<Json> bodies;
        for (const std::string& shared : waiting) {
            Json first = registration(), second = registration();
            second[shared] = upperCase(first[shared].get<std::string>());
            bodies.insert(bodies.end(), {first, second});
        }
        const std::vector<Answer> answers = answersAtOnce("/users", bodies);
        const auto busy = [](const Answer& answer) {
            return answer.status == 503 && answer.code == kTooMany;
        };
        std::vector<std::string> again;
        for (size_t i = 0; i < waiting.size(); ++i) {
            const Answer &first = answers[2 * i], &second = answers[2 * i + 1];
            if (busy(first) || busy(second)) {
                again.push_back(waiting[i]);
                continue;
            }
            const int taken = waiting[i] == "username" ? kUsernameTaken : kEmailTaken;
            EXPECT_THAT((std::vector{first.code, second.code}), testing::UnorderedElementsAre(kOk, taken))
                << bodies[2 * i];
        }
        waiting = std::move(again);
    }
}

TEST_F(CloudAccounts, AnAccountIsNamedByItsUserNameAlone) {
    const User& ann = newUser();
    User& phone = stranger();
    phone.address = freshAddress();
    EXPECT_EQ(phone.forge("POST", "/login", {{"email", ann.email}, {"password", User::kPassword}}, "").code,
              kWrongLogin);
    const std::string query =
        "/login?username=" + ann.username + "&password=" + percentEncode(User::kPassword);
    EXPECT_EQ(phone.forge("POST", query, Json::object(), "").code, kWrongLogin);
    EXPECT_EQ(logInFrom(phone, ann.username, User::kPassword).code, kOk);
}

TEST_F(CloudAccounts, OneAddressSignsUpTwentyAccountsAnHour) {
    User& phone = stranger();
    phone.address = freshAddress();
    for (int i = 0; i < 20; ++i) ASSERT_EQ(phone.forge("POST", "/users", registration(), "").code, kOk) << i;
    EXPECT_EQ(phone.forge("POST", "/users", registration(), "").code, kTooMany);
    EXPECT_EQ(newUser().forge("GET", "/users/me").code, kOk);
}

TEST_F(CloudAccounts, ResetMailsFromOneAddressAreBounded) {
    User &ann = newUser(), &asker = stranger(), &other = stranger();
    asker.address = freshAddress();
    other.address = freshAddress();
    const auto ask = [&ann](User& phone) {
        return phone.forge("POST", "/requestPasswordReset", {{"email", ann.email}}, "").code;
    };
    for (int i = 0; i < 10; ++i) ASSERT_EQ(ask(asker), kOk) << i;
    EXPECT_EQ(ask(asker), kTooMany);
    EXPECT_EQ(ask(other), kOk);
}

TEST_F(CloudAccounts, AMailboxGetsThreeResetMailsAnHour) {
    const auto folder = outbox();
    if (!folder) GTEST_SKIP() << "The outbox of this installation is not known.";
    User& ann = newUser();
    for (int i = 0; i < 5; ++i) {
        User& asker = stranger();
        asker.address = freshAddress();
        EXPECT_EQ(asker.forge("POST", "/requestPasswordReset", {{"email", ann.email}}, "").code, kOk);
    }
    const auto mailsToAnn = [&] {
        int mails = 0;
        if (!std::filesystem::exists(*folder)) return mails;
        for (const auto& file : std::filesystem::directory_iterator(*folder)) {
            mails += contentsOf(file.path()).find("To: " + ann.email + "\n") != std::string::npos;
        }
        return mails;
    };
    // Parse Server writes a mail after it has answered.
    waitUntil([&] { return mailsToAnn() >= 3; });
    EXPECT_FALSE(runUntil([&] { return mailsToAnn() > 3; }, 500ms));
}

TEST_F(CloudAccounts, NullCharactersAndUnknownLoginsAreRefused) {
    User& ann = newUser();
    const std::string nul("a\0b", 3);
    Json registered = registration();
    registered["uFullName"] = nul;
    const struct {
        std::string path;
        Json body;
        Code code;
    } cases[] = {
        {"/users", registered, kBadJson},
        {"/login", {{"username", nul}, {"password", "x"}}, kBadJson},
        {"/requestPasswordReset", {{"email", nul + "@example.org"}}, kBadJson},
        {"/functions/getpersonsc", {{"qStr", nul}}, kBadJson},
        {"/classes/RecentVesk",
         {{"userObjId", ann.id},
          {"fbUser", ann.tag},
          {"fromObjId", ann.id},
          {"fromFbUser", ann.tag},
          {"fromUsername", ann.username},
          {"message", nul},
          {"handled", "N"},
          {"tmhandled", "-"},
          {"time", 1'700'000'000},
          {"veskmail", Json::array()}},
         kBadJson},
        {"/classes/RecentVesk", {{"userObjId", ann.id}, {nul, "x"}}, kBadJson},
        {"/users", {{"authData", {{"twitter", {{"id", "1"}, {"access_token", "x"}}}}}}, kUnsupportedLogin},
        {"/users", {{"authData", {{"anonymous", {{"id", "1"}}}}}}, kUnsupportedLogin},
        {"/users", {{"authData", "facebook"}}, kUnsupportedLogin},
        {"/users", {{"authData", Json::object()}}, kUnsupportedLogin},
        {"/users", {{"authData", {{"facebook", "1001"}}}}, kWrongLogin},
    };
    for (const auto& [path, body, code] : cases)
        EXPECT_EQ(ann.forge("POST", path, body).code, code) << path << body;
    EXPECT_EQ(ann.update({{"uFullName", nul}}).code, kBadJson);
    EXPECT_EQ(ann.forge("GET", "/users/me").body["uFullName"], "Ann Smith");
}

}  // namespace
}  // namespace quimbly::test
