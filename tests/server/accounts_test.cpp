/*
 * Tests the server's accounts through its HTTP interface: sign-up, login, profile changes, reset
 * mails, search and friends, and above all the limits on guessing and on hashing passwords. Time
 * stands under the test's control and moves with advance(), and queued work proceeds as the test
 * finishes jobs, so requests can be made to pile up on purpose. The peer address is shared state:
 * it stays as last set and decides whose limits a request counts against. Errors read as status
 * and code, such as "404/101", and the count of hashes tells whether a refusal came before or
 * after the costly work.
 */
#include <fstream>
#include <regex>

#include "backend_fixture.h"
#include "server/base/disk.h"
#include "server/base/secrets.h"

namespace quimbly::server {
namespace {

class CloudAccounts : public BackendFixture {
protected:
    // Gives the body even when the request is refused, so a test can read the code 209 of a dead
    // session from it.
    Json rowOf(const Account& account) { return cloud("GET", "/users/me", {}, account).json(); }

    /// A login that waits for the workers.
    Pending startLogIn(const std::string& username, const std::string& password) {
        return start("POST", setting("cloudUrl") + "/login",
                     Json{{"username", username}, {"password", password}}.dump(), cloudHeaders());
    }

    /// A sign-up that waits for the workers.
    Pending startSignUp(const std::string& username, const std::string& email) {
        const Json fields = {{"username", username}, {"password", "sesame"}, {"email", email}};
        return start("POST", setting("cloudUrl") + "/users", fields.dump(), cloudHeaders());
    }

    /// The errors of the answers, with how often each came.
    static std::map<std::string, int> tally(const std::vector<Pending>& logins) {
        std::map<std::string, int> errors;
        for (const Pending& login : logins) ++errors[login.answer->value().error()];
        return errors;
    }

    // Leaves the peer address changed for the requests that follow. Each guess has to be turned
    // down as wrong, so this also fails if a limit sets in early.
    void guessFrom(const std::string& peer, int times, const std::string& username = "nobody") {
        peer_ = peer;
        for (int i = 0; i < times; ++i) ASSERT_EQ(logIn(username, "guess").error(), "404/101");
    }

    size_t mails() const {
        const auto outbox = folder_ / "data" / "outbox";
        // Iterating over a folder that does not exist would throw. Every entry counts, drafts with
        // a leading dot included.
        if (!std::filesystem::exists(outbox)) return 0;
        const std::filesystem::directory_iterator files(outbox);
        return std::distance(begin(files), end(files));
    }

    /// Asks for a mail, and gives the token of the link in it.
    std::string resetToken(const std::string& email) {
        const auto outbox = folder_ / "data" / "outbox";
        // Clears older mails first, so that the first entry found below is the new one.
        std::filesystem::remove_all(outbox);
        EXPECT_EQ(cloud("POST", "/requestPasswordReset", {{"email", email}}).status, 200);
        const std::string mail = readFile(std::filesystem::directory_iterator(outbox)->path()).value();
        std::smatch link;
        EXPECT_TRUE(std::regex_search(mail, link, std::regex(R"(http://127.0.0.1:8470/reset\?token=(\w+))")));
        return link[1];
    }
};

TEST_F(CloudAccounts, AnAccountAndItsTokenOutliveARestartUntilLogout) {
    const Account ann = signUp("ann", "Ann Lee");
    EXPECT_EQ(cloud("PUT", "/users/" + ann.id, {{"uGroups", {"b", "a"}}, {"uAge", 3}}, ann).status, 200);
    // Settings that changed over a restart would leave phones with values that no longer fit the
    // server.
    const std::string settings = backend_->clientSettings();
    restart();
    EXPECT_EQ(backend_->clientSettings(), settings);

    const Json row = logIn("ann", "sesame").json();
    EXPECT_EQ(row["objectId"], ann.id);
    EXPECT_EQ(row["uFullName"], "Ann Lee");
    EXPECT_EQ(row["uGroups"], Json::array({"b", "a"}));
    EXPECT_THAT(row.dump(), Not(HasSubstr("argon")));
    EXPECT_EQ(logIn("ann", "Sesame").error(), "404/101");
    // The quote has to be matched as part of the name and not read as SQL.
    EXPECT_EQ(logIn("ann' OR 1 --", "sesame").error(), "404/101");

    EXPECT_EQ(rowOf(ann)["uAge"], 3);
    EXPECT_EQ(cloud("POST", "/logout", {}, ann).status, 200);
    // Logging out ends the session of that token only; the one from the later login still works.
    EXPECT_EQ(rowOf(ann)["code"], 209);
    EXPECT_EQ(rowOf({ann.id, row["sessionToken"]})["username"], "ann");
}

TEST_F(CloudAccounts, TheStoreHoldsNoPasswordOrToken) {
    const Account ann = signUp("ann");
    const std::string link = resetToken("ann@example.org");
    const std::string store = readFile(folder_ / "data" / "quimbly.sqlite").value();
    const auto holds = [&store](const std::string& text) { return store.find(text) != std::string::npos; };
    // Shows that the account has reached this file. Without it the next check would also pass on
    // an empty store.
    EXPECT_TRUE(holds("$argon2id$"));
    EXPECT_FALSE(holds("sesame") || holds(ann.token) || holds(link));
}

TEST_F(CloudAccounts, SignUpRefusals) {
    signUp("émile");
    // Each case spoils one field of a sign-up that is otherwise in order, so the error can come
    // only from that field. Names and addresses count as taken whatever their case, beyond ASCII
    // too: É matches é.
    const std::pair<Json, std::string> cases[] = {
        {{{"username", "ÉMILE"}}, "400/202"}, {{{"email", "Émile@Example.org"}}, "400/203"},
        {{{"email", "nobody"}}, "400/125"},   {{{"email", "a@b.c\nBcc: d"}}, "400/125"},
        {{{"username", ""}}, "400/200"},      {{{"password", ""}}, "400/201"},
        {{{"uLType", "F"}}, "400/119"},       {{{"uFbId", "1001"}}, "400/119"},
        {{{"uAge", "old"}}, "400/111"},
    };
    for (const auto& [change, error] : cases) {
        Json fields = {{"username", "new"}, {"password", "p"}, {"email", "new@example.org"}};
        fields.update(change);
        EXPECT_EQ(cloud("POST", "/users", fields).error(), error) << change;
    }
}

TEST_F(CloudAccounts, AUserChangesOnlyTheirOwnProfile) {
    const Account ann = signUp("ann"), bob = signUp("bob");
    const Json before = rowOf(ann);
    const std::string path = "/users/" + ann.id;
    EXPECT_EQ(cloud("PUT", path, {{"uST", "Y"}}, bob).error(), "400/206");
    EXPECT_EQ(cloud("PUT", path, {{"uST", "Y"}}).error(), "400/206");
    // One good field and one refused one: the comparison of the whole row at the end shows that
    // the good one was not stored either.
    EXPECT_EQ(cloud("PUT", path, {{"uST", "Y"}, {"email", "bob@example.org"}}, ann).error(), "400/203");
    for (const char* field : {"uFbId", "uLType", "objectId", "authData"}) {
        EXPECT_EQ(cloud("PUT", path, {{field, "F"}}, ann).error(), "400/119") << field;
    }
    EXPECT_EQ(rowOf(ann), before);
}

TEST_F(CloudAccounts, ASocialLoginNeedsThatPersonsToken) {
    const std::string token = socialToken("1001");
    EXPECT_EQ(logInSocially("1002", token).error(), "404/101");
    // Puts another person's number in place of the first four characters and keeps the rest, which
    // must no longer fit.
    EXPECT_EQ(logInSocially("1002", "1002" + token.substr(4)).error(), "404/101");
    EXPECT_EQ(logInSocially("", "").error(), "404/101");

    // 201 tells that the account was made, 200 that it was found again, here even after a restart.
    const Answer first = logInSocially("1001", token);
    EXPECT_EQ(first.status, 201);
    restart();
    const Answer again = logInSocially("1001", token);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.json()["objectId"], first.json()["objectId"]);
    EXPECT_EQ(again.json()["uLType"], "F");
    EXPECT_EQ(again.json()["uFbId"], "1001");
    EXPECT_EQ(logIn(first.json()["username"], "").error(), "404/101");

    restart(false);
    EXPECT_EQ(setting("graphUrl"), "");
    EXPECT_EQ(logInSocially("1001", token).error(), "404/101");
}

TEST_F(CloudAccounts, AResetLinkWorksOnceAndSignsEverybodyOut) {
    const Account ann = signUp("<ann>");
    // A new password also opens an account that guesses have closed.
    guessFrom("198.51.100.1", 10, "<ann>");
    EXPECT_EQ(logIn("<ann>", "sesame").error(), "429/100");
    EXPECT_EQ(cloud("POST", "/requestPasswordReset", {{"email", "x@example.org"}}).error(), "400/205");
    const std::string token = resetToken("<ANN>@example.org");
    // The name is markup itself, so the page must not carry it as it stands.
    EXPECT_THAT(get("/reset?token=" + token).body, AllOf(HasSubstr("<form"), Not(HasSubstr("<ann>"))));
    // The two kinds of token do not stand in for each other: a reset token opens no session, and a
    // session token resets no password.
    EXPECT_EQ(rowOf({ann.id, token})["code"], 209);
    EXPECT_EQ(send("POST", "/reset", "password=x&token=" + ann.token).status, 404);
    // An empty password is refused without using up the token, which still works in the next
    // request.
    EXPECT_EQ(send("POST", "/reset", "password=&token=" + token).status, 400);

    // In a form a plus is a space, %26 is & and %2B is a plus, so the password becomes "new &
    // b+ter".
    EXPECT_EQ(send("POST", "/reset", "password=new+%26+b%2Bter&token=" + token).status, 200);
    EXPECT_EQ(send("POST", "/reset", "password=again&token=" + token).status, 404);
    EXPECT_EQ(logIn("<ann>", "new & b+ter").status, 200);
    EXPECT_EQ(logIn("<ann>", "sesame").status, 404);
    EXPECT_EQ(rowOf(ann)["code"], 209);
}

TEST_F(CloudAccounts, GuessesAtAnAccountAreRefusedBeforeTheyAreHashed) {
    signUp("ann");
    std::vector<Pending> burst;
    for (int i = 0; i < 30; ++i) {
        // Ten guesses from each of three addresses, so the limit of ten that shows below belongs
        // to the account and not to an address.
        peer_ = "192.0.2." + std::to_string(i % 3);
        burst.push_back(startLogIn("ann", "guess"));
    }
    runtime_.finishJobs();
    EXPECT_THAT(tally(burst), ElementsAre(Pair("404/101", 10), Pair("429/100", 20)));
    const int hashed = runtime_.hashes();
    // One hash for the sign-up and one for each of the ten guesses let through.
    EXPECT_EQ(hashed, 1 + 10);

    // From anywhere, and with the right password too, until the first guess is a quarter of an hour old.
    peer_ = "198.51.100.1";
    EXPECT_EQ(logIn("ann", "sesame").error(), "429/100");
    EXPECT_EQ(runtime_.hashes(), hashed);
    runtime_.advance(15min);
    EXPECT_EQ(logIn("ann", "sesame").status, 200);

    // The right password forgets the guesses before it.
    for (int round = 0; round < 2; ++round) {
        // Nine stay just below the limit. If the login between the rounds did not clear them, the
        // second round would pass ten.
        guessFrom("198.51.100.1", 9, "ann");
        EXPECT_EQ(logIn("ann", "sesame").status, 200);
    }
}

TEST_F(CloudAccounts, AnAddressThatGuessesIsHeldOff) {
    signUp("ann");
    // No account has this name, so the limit of ten for an account does not get in the way and all
    // fifty are answered as wrong.
    guessFrom("192.0.2.1", 50);
    guessFrom("2001:db8:1:2::5", 50);
    // An IPv4 address written in IPv6 form counts as the same peer, and of several forwarded
    // addresses the last one decides. For the 56 bits, look at the fourth group: 2 and ff share
    // the upper byte 00, while 100 has 01 there and is another network.
    const struct {
        std::string peer, forwarded;
        bool refused;
    } cases[] = {
        {"192.0.2.1", "", true},
        {"::ffff:192.0.2.1", "", true},
        {"127.0.0.1", "10.1.1.1, 192.0.2.1", true},
        {"::1", "192.0.2.1", true},
        {"2001:db8:1:2:ffff::1", "", true},
        // One subscriber's network of 56 bits.
        {"2001:db8:1:ff::5", "", true},
        {"2001:db8:1:100::5", "", false},
        {"192.0.2.2", "", false},
        // Only a proxy on this machine is believed.
        {"192.0.2.3", "192.0.2.1", false},
        {"127.0.0.1", "192.0.2.1, 192.0.2.4", false},
    };
    for (const auto& [peer, forwarded, refused] : cases) {
        peer_ = peer;
        Headers headers = cloudHeaders();
        if (!forwarded.empty()) headers["x-forwarded-for"] = forwarded;
        const Answer answer = send("POST", setting("cloudUrl") + "/login",
                                   Json{{"username", "ann"}, {"password", "sesame"}}.dump(), headers);
        EXPECT_EQ(answer.status, refused ? 429 : 200) << peer << " " << forwarded;
    }
    peer_ = "192.0.2.1";
    runtime_.advance(15min);
    EXPECT_EQ(logIn("ann", "sesame").status, 200);
}

TEST_F(CloudAccounts, OnePersonsGuessesHoldUpAnotherByAHashOrTwo) {
    signUp("ann");
    signUp("bob");
    std::vector<Pending> guesses;
    for (int i = 0; i < 9; ++i) guesses.push_back(startLogIn("ann", "guess"));
    peer_ = "198.51.100.1";
    const Pending bob = startLogIn("bob", "sesame");
    // From here jobs are finished one by one until bob has his answer. In plain order of arrival
    // all nine guesses would be hashed before his.
    const int before = runtime_.hashes();
    while (!bob.answered()) runtime_.finishJob();
    EXPECT_EQ(bob.answer->value().status, 200);
    // Two guesses, bob's own, and the guess that the worker starts while bob is let in.
    EXPECT_LE(runtime_.hashes() - before, 4);

    runtime_.finishJobs();
    EXPECT_THAT(tally(guesses), ElementsAre(Pair("404/101", 9)));
    peer_ = "192.0.2.1";
    // One is being hashed and eight wait, which makes nine, so the tenth is refused.
    for (int i = 0; i < 10; ++i) guesses.push_back(startLogIn("bob", "guess"));
    runtime_.finishJobs();
    EXPECT_EQ(tally(guesses)["429/100"], 1) << "more than eight hashes waited for one address";
}

TEST_F(CloudAccounts, ALoginTheServerHasNoTimeForCostsTheAccountNothing) {
    signUp("ann");
    // A stranger's guess holds the hashing worker meanwhile.
    peer_ = "198.51.100.1";
    startLogIn("nobody", "guess");
    // Finishes only the disk work, which brings the guess to the hasher and leaves it there
    // unfinished.
    runtime_.finishJobsOf(Runtime::Worker::Disk);

    // Refused as busy after a few seconds, refused for too many waiting, and given up by the phone.
    peer_ = "192.0.2.1";
    std::vector<Pending> waited, gaveUp;
    // The hasher is taken, so eight of these wait and the last two are refused at once.
    for (int i = 0; i < 10; ++i) waited.push_back(startLogIn("ann", "sesame"));
    peer_ = "192.0.2.2";
    for (int i = 0; i < 8; ++i) gaveUp.push_back(startLogIn("ann", "sesame"));
    runtime_.finishJobsOf(Runtime::Worker::Disk);
    for (const Pending& login : gaveUp) login.hangUp();
    // One millisecond short of the three seconds after which a waiting login is given up with 503.
    runtime_.advance(2999ms);
    EXPECT_THAT(tally({waited.begin() + 8, waited.end()}), ElementsAre(Pair("429/100", 2)));
    EXPECT_FALSE(waited.front().answered());
    runtime_.advance(1ms);
    EXPECT_THAT(tally(waited), ElementsAre(Pair("429/100", 2), Pair("503/100", 8)));

    runtime_.finishJobs();
    // Had these 18 attempts counted as guesses, they would have gone past ten and closed the
    // account.
    EXPECT_EQ(logIn("ann", "sesame").status, 200);
}

TEST_F(CloudAccounts, SignUpsUnderATakenNameNeverReachTheHasher) {
    signUp("ann");
    const int hashed = runtime_.hashes();
    std::vector<Pending> squatters;
    for (int address = 0; address < 130; ++address) {
        peer_ = "203.0.113." + std::to_string(address);
        for (int i = 0; i < 8; ++i) {
            const std::string n = std::to_string(address * 8 + i);
            // The first of each eight takes a new name with ann's address, the other seven take
            // her name with a new address. That gives 130 times 203 and 910 times 202.
            squatters.push_back(i ? startSignUp("ANN", n + "@example.org")
                                  : startSignUp(n, "Ann@example.org"));
        }
    }
    runtime_.finishJobs();
    EXPECT_THAT(tally(squatters), ElementsAre(Pair("400/202", 130 * 7), Pair("400/203", 130)));
    // Names and addresses are looked up before any hashing, so over a thousand refused sign-ups
    // cost no hash.
    EXPECT_EQ(runtime_.hashes(), hashed);
    EXPECT_EQ(logIn("ann", "sesame").status, 200);
}

TEST_F(CloudAccounts, OneAddressSignsUpTwentyAccountsAnHour) {
    const auto signUpFrom = [this](const std::string& peer, const std::string& username) {
        peer_ = peer;
        const Pending pending = startSignUp(username, username + "@example.org");
        runtime_.finishJobs();
        return pending.answer->value().status;
    };
    const auto burst = [this](const std::string& name) {
        peer_ = "192.0.2.7";
        std::vector<Pending> signUps;
        for (int i = 0; i < 12; ++i) {
            const std::string username = name + std::to_string(i);
            signUps.push_back(startSignUp(username, username + "@example.org"));
        }
        runtime_.finishJobs();
        return tally(signUps);
    };
    // At once, as many as may wait for the hasher; those turned away for that do not count.
    EXPECT_THAT(burst("a"), ElementsAre(Pair("201/", 9), Pair("429/100", 3)));
    // Nine from the burst and these six make 15, so the next burst gets five more through before
    // the limit of twenty.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(signUpFrom("192.0.2.7", "b" + std::to_string(i)), 201) << i;
    EXPECT_THAT(burst("c"), ElementsAre(Pair("201/", 5), Pair("429/100", 7)));
    EXPECT_EQ(signUpFrom("192.0.2.7", "b"), 429);
    EXPECT_EQ(signUpFrom("192.0.2.8", "c"), 201);
    runtime_.advance(1h);
    EXPECT_EQ(signUpFrom("192.0.2.7", "d"), 201);
    // A social sign-up is not one of them.
    EXPECT_EQ(logInSocially("1001", socialToken("1001")).status, 201);
}

TEST_F(CloudAccounts, ANameThatNobodyHasIsHashedAsAnyOther) {
    signUp("ann");
    const std::string social = socialAccount("1001").id;
    const int before = runtime_.hashes();
    EXPECT_EQ(logIn("nobody", "sesame").error(), "404/101");
    EXPECT_EQ(logIn("ann", "guess").error(), "404/101");
    // One hash each: a name that nobody has costs as much as a wrong password and gets the same
    // answer, so neither tells whether the name exists.
    EXPECT_EQ(runtime_.hashes() - before, 2);
}

TEST_F(CloudAccounts, ResetMailsAreBoundedPerMailboxAndPerAddress) {
    signUp("ann");
    const auto ask = [this](const std::string& email) {
        return cloud("POST", "/requestPasswordReset", {{"email", email}});
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ask("ann@example.org").status, 200);
    // All five requests are answered alike, yet the mailbox gets only three mails; whoever asks
    // does not learn of that limit.
    EXPECT_EQ(mails(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ask("x" + std::to_string(i) + "@example.org").error(), "400/205");
    // The eleventh request from this address. The five for unknown mailboxes count as well.
    EXPECT_EQ(ask("ann@example.org").error(), "429/100");

    peer_ = "198.51.100.1";
    // A fresh address may ask, but the mailbox is the same in capitals and has had its three.
    EXPECT_EQ(ask("ANN@example.org").status, 200);
    EXPECT_EQ(mails(), 3);
    runtime_.advance(1h);
    peer_ = "192.0.2.1";
    EXPECT_EQ(ask("ann@example.org").status, 200);
    EXPECT_EQ(mails(), 4);
}

TEST_F(CloudAccounts, AResetLinkExpires) {
    signUp("ann");
    const std::string token = resetToken("ann@example.org");
    runtime_.advance(1h);
    EXPECT_EQ(send("POST", "/reset", "password=late&token=" + token).status, 404);
}

TEST_F(CloudAccounts, AMailLeavesTheOutboxAnHourAfterItsLinkStopsWorking) {
    signUp("ann");
    // Goes in steps of ten minutes and finishes the jobs after each, so that recurring work gets
    // its turn as time passes.
    const auto pass = [this](std::chrono::minutes span) {
        for (auto passed = 0min; passed < span; passed += 10min) {
            runtime_.advance(10min);
            runtime_.finishJobs();
        }
    };
    resetToken("ann@example.org");
    // What a write that was cut off leaves.
    std::ofstream(folder_ / "data" / "outbox" / ".20310517-093000-0123456789abcdef.eml") << "From:";
    pass(90min);
    EXPECT_EQ(mails(), 1) << "the draft goes, the mail stays";
    EXPECT_EQ(cloud("POST", "/requestPasswordReset", {{"email", "ann@example.org"}}).status, 200);
    // The first mail is now 130 minutes old and past its two hours, the second only 40.
    pass(40min);
    EXPECT_EQ(mails(), 1) << "the first has had its two hours";
    // Brings the second mail to 130 minutes; no jobs are finished before the restart.
    runtime_.advance(90min);
    restart();
    EXPECT_EQ(mails(), 0) << "a start looks too";
}

TEST_F(CloudAccounts, ObjectIdsStartWithALetter) {
    const std::regex form("[A-Za-z][A-Za-z0-9]{9}");
    // If digits were allowed in front, about one id in six would start with one, so 500 draws
    // would hardly miss it.
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(std::regex_match(newObjectId(runtime_), form));
}

TEST_F(CloudAccounts, SearchMatchesPartOfANameAndShowsOnlyPublicFields) {
    const Account me = signUp("me", "Ångela Self");
    signUp("zed", "Zed Ångström");
    signUp("kång", "Bea King");
    const auto search = [&](const char* text) { return run(me, "getpersonsc", {{"qStr", text}}); };

    // Matches user names and full names alike, whatever the case. The searcher's own "Ångela" fits
    // too but is left out.
    EXPECT_THAT(column(search("åNG"), "username"), ElementsAre("kång", "zed"));
    // The first two are wildcards in SQL's LIKE and have to be taken literally; "example" occurs
    // only in the mail addresses.
    for (const char* nobody : {"%", "_", "", " ", "example"})
        EXPECT_THAT(search(nobody), IsEmpty()) << nobody;
    Json hit = search("zed").at(0);
    // The id differs from run to run. The rest is compared as a whole, so any further field that
    // leaked out would fail here.
    hit.erase("objectId");
    EXPECT_EQ(hit, Json({{"username", "zed"}, {"uFullName", "Zed Ångström"}, {"uLType", "E"}, {"uST", "N"}}));

    for (int i = 0; i < 55; ++i) signUp("zed" + std::to_string(i), "Aaron");
    // 56 accounts match and 50 are shown. "Aaron" sorts before "Zed", so the exact user name has
    // to be favoured over a plain order by full name.
    EXPECT_THAT(column(search("zed"), "username"), AllOf(SizeIs(50), Contains("zed")));
}

TEST_F(CloudAccounts, FriendsWithAnAccountGetTheirObjectIds) {
    const Account ada = socialAccount("1001"), carmen = socialAccount("1003");
    const Json friends = get("/graph/me/friends?fields=id,name,installed,first_name,last_name&access_token=" +
                             socialToken("1001"))
                             .json();
    EXPECT_THAT(column(friends["data"], "id"), ElementsAre("1002", "1003", "1004", "1005"));
    const Json expected = {{"objectId", carmen.id},   {"fbid", "1003"},         {"installed", true},
                           {"name", "Carmen Ortega"}, {"first_name", "Carmen"}, {"last_name", "Ortega"}};
    // Of the four friends only 1003 has an account here, so the others are dropped and not
    // returned without an id.
    EXPECT_EQ(run(ada, "getuserids", {{"fblist", friends["data"]}}), Json::array({expected}));
}

}  // namespace
}  // namespace quimbly::server
