/*
 * Checks the search for people ("getpersonsc") and the matching of a friends list to accounts
 * ("getuserids"). Most names contain a word from freshWord(), so that a search finds the accounts
 * of its own test and not others on the same server. Results are compared as lists of object ids
 * where order matters, and as whole JSON rows where nothing more may be revealed.
 */
#include "cloud/cloud_test.h"
#include "engine/util/strings.h"

namespace quimbly::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using CloudPeople = CloudTest;

Json search(User& user, const std::string& text) {
    return user.resultOf("getpersonsc", {{"qStr", text}});
}

TEST_F(CloudPeople, SearchMatchesPartOfANameOrUserNameAndShowsLittle) {
    const std::string family = freshWord();
    User& ann = newUser(registration("Ann", family));
    User& emile = newUser(registration("Émile", family));
    User& bob = newUser(registration("Bob", family));
    User& dev = socialUser("1004");
    dev.update({{"uFullName", "Dev " + family}});
    bob.update({{"uPic", "bob.jpg"}});
    const auto found = [&](const std::string& text) { return column(search(ann, text), "objectId"); };

    // The text lacks the first letter of the family name, is in capitals and has blanks around it,
    // yet all three match. They come by name and not by age, for Émile signed up first. Ann, who
    // searches, is left out.
    EXPECT_THAT(found(" " + upperCase(family.substr(1)) + " "), ElementsAre(bob.id, dev.id, emile.id));
    EXPECT_THAT(found("éMILE " + family), ElementsAre(emile.id));
    EXPECT_TRUE(holds(search(ann, "dev " + family).at(0), {{"uFbId", "1004"}, {"uLType", "F"}}));
    const Json shown{
        {"objectId", bob.id},  {"username", bob.username},     {"uLType", "E"},     {"uFirstName", "Bob"},
        {"uLastName", family}, {"uFullName", "Bob " + family}, {"uPic", "bob.jpg"}, {"uST", "N"}};
    // Equality with the whole row, not a look at some fields, is what proves that nothing else,
    // such as the email address, is given away.
    EXPECT_EQ(search(ann, bob.username.substr(2)), Json::array({shown}));

    // None of these may match: blank text, wildcards and quotes that must count as plain
    // characters, an email address, the user name of a social account, and the searcher's own.
    for (const std::string& text : {std::string(), std::string(" "), "%" + family, ".*" + family,
                                    "' OR '' = '" + family, bob.email, dev.username, ann.username}) {
        EXPECT_THAT(found(text), IsEmpty()) << text;
    }
}

TEST_F(CloudPeople, SearchGivesFiftyAtMostWithAnExactUserNameFirst) {
    const std::string word = freshWord();
    User& crowd = stranger();
    // One address has only so many sign-ups.
    for (int n = 0; n < 50; ++n) {
        crowd.address = freshAddress();
        ASSERT_EQ(crowd.forge("POST", "/users", registration("Ann", word), "").code, kOk);
    }
    // Together with the fifty Anns this makes 51 matches, one above the limit. It signs up last,
    // so its first place is not due to age.
    Json exact = registration("Zed");
    exact["username"] = word;
    crowd.forge("POST", "/users", exact, "");

    const Json hits = search(newUser(), word);
    ASSERT_EQ(hits.size(), 50u);
    EXPECT_EQ(hits[0]["username"], word);
}

TEST_F(CloudPeople, SearchFollowsChangedNamesAndAShortTextFindsTheBeginnings) {
    const std::string family = freshWord();
    User& ann = newUser(registration("Ann", family));
    Json bobs = registration("Bob", family);
    // The leading q keeps the user name from beginning with "ob" or "Bo", which would spoil the
    // checks of short texts below.
    bobs["username"] = "q" + freshWord();
    User& bob = newUser(bobs);
    const auto found = [&](const std::string& text) { return column(search(ann, text), "objectId"); };
    ASSERT_THAT(found(family), ElementsAre(bob.id));

    const std::string other = freshWord();
    bob.update({{"uFullName", "Bob " + other}});
    EXPECT_THAT(found(family), IsEmpty());
    // "Bob " and the new word contain "b " and that word, so a match may run across the blank
    // between the names.
    EXPECT_THAT(found("b " + other), ElementsAre(bob.id));
    // Too short to be looked for inside names: only a name or a user name that begins with it is found.
    EXPECT_THAT(found("ob"), testing::Not(testing::Contains(bob.id)));
    EXPECT_THAT(found(bob.username.substr(0, 2)), testing::Contains(bob.id));
    EXPECT_THAT(found("Bo"), testing::Contains(bob.id));
}

TEST_F(CloudPeople, FriendsWithAnAccountGetTheirObjectId) {
    User &ada = socialUser("1001"), &bram = socialUser("1002");
    Json entry{
        {"name", "Bram de Vries"}, {"first_name", "Bram"}, {"last_name", "de Vries"}, {"installed", true}};
    Json fblist{entry, entry};
    fblist[0]["id"] = "1005";
    fblist[1]["id"] = "1002";

    // Only the friend with an account comes back, with "fbid" in place of "id" and the other
    // fields as they were sent. The one with id 1005 is dropped.
    entry.update({{"objectId", bram.id}, {"fbid", "1002"}});
    EXPECT_EQ(ada.resultOf("getuserids", {{"fblist", fblist}}), Json::array({entry}));
}

}  // namespace
}  // namespace quimbly::test
