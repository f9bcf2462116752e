/*
 * Checks what the cloud and the file server refuse: wrong keys, missing tokens, closed paths,
 * malformed or oversized bodies and parameters of odd shapes. Ordinary calls go through the
 * client, while the `forge` calls and `exchange` send requests that are put together by hand.
 * `newUser` gives a user with an account, and `stranger` one without a token. The tests compare
 * the code in the answer, and for bad bodies the HTTP status too.
 */
#include "cloud/cloud_test.h"

namespace quimbly::test {
namespace {

using CloudAccess = CloudTest;

TEST_F(CloudAccess, BothKeysAreNeeded) {
    User& ann = newUser();
    // Each round spoils one key and keeps the other, so neither is enough by itself.
    for (const auto key : {&Settings::psAppId, &Settings::psApiKey}) {
        Settings wrong = settings_;
        wrong.*key = freshWord();
        EXPECT_EQ(User(wrong).logIn(ann.username).code, static_cast<int>(CloudError::Unknown));
    }
}

TEST_F(CloudAccess, NothingIsOpenWithoutAToken) {
    User& nobody = stranger();
    for (const char* name : {"getgroups", "changegroup", "getuserids", "getpersonsc", "getveskesio",
                             "deleterecentrt", "deleterecent", "tgaddrequested", "deletepic"}) {
        EXPECT_EQ(nobody.run(name, Json::object()).code, kBadToken) << name;
    }
    for (const char* name : {"RecentVesk", "Zezavezod", "UserReport"}) {
        EXPECT_EQ(nobody.create(name, {{"fromObjId", "B"}, {"tmhandled", "N"}}).code, kBadToken) << name;
    }
    // Uploads go to the file server, which must ask for a token as well.
    EXPECT_EQ(nobody.call(&CloudClient::uploadJpeg, "pic1.jpg", "bytes").code, kBadToken);
}

TEST_F(CloudAccess, RowsCanBeWrittenButNotListedReadChangedOrDeleted) {
    User& ann = newUser();
    // One acceptable row for each class that may be written, so that a later refusal cannot be
    // blamed on its contents.
    const Json rows{
        {"RecentVesk", {{"fromObjId", ann.id}, {"userObjId", ann.id}}},
        {"Zezavezod", {{"oObjId", ann.id}, {"gName", "Choir"}}},
        {"UserReport",
         {{"fromUserId", ann.id},
          {"fromEmail", ann.email},
          {"fromFirst", "Ann"},
          {"fromFull", "Ann Smith"},
          {"aboutUsername", "bob"},
          {"aboutFull", "Bob"},
          {"reasonShort", "Spam"},
          {"reasonLong", "All day"}}},
    };
    std::vector<std::string> paths = {"/users", "/classes/_User", "/classes/_Session", "/sessions", "/roles"};
    for (const auto& [name, row] : rows.items()) {
        const Answer created = ann.create(name, row);
        ASSERT_EQ(created.code, kOk) << name;
        paths.push_back("/classes/" + name);
        // Tries the very row that the user has just written, beside the class as a whole.
        paths.push_back("/classes/" + name + "/" + textOr(created.body.at("objectId")));
    }
    for (const std::string& path : paths) {
        for (const char* method : {"GET", "PUT", "DELETE"}) {
            // Rules out success and leaves open which refusal each path gives.
            EXPECT_NE(ann.forge(method, path).code, kOk) << method << " " << path;
        }
    }
    for (const char* path : {"/classes/Other", "/classes/_User", "/installations", "/roles", "/batch"}) {
        EXPECT_EQ(ann.forge("POST", path).code, kForbidden) << path;
    }
    EXPECT_EQ(ann.forge("GET", "/users/" + newUser().id).code, kForbidden);
    EXPECT_EQ(ann.forge("DELETE", "/users/" + ann.id).code, kForbidden);
    // A `_method` in the body must not turn a permitted POST into a listing.
    EXPECT_NE(ann.forge("POST", "/classes/RecentVesk", {{"_method", "GET"}}).code, kOk);
    EXPECT_EQ(ann.run("nosuchfunction", Json::object()).code, kRefused);
}

TEST_F(CloudAccess, EveryRefusalOfABodyBearsACode) {
    User& ann = newUser();
    // The brackets match, so it is the depth of 3000 that has to be refused, and with an answer
    // instead of a crash.
    const std::string deep = R"({"uGroups":)" + std::string(3000, '[') + std::string(3000, ']') + "}";
    // An unclosed object, a bare word and the deep nesting are bad JSON. The last body is well
    // formed but holds more than 17 MiB.
    const struct {
        std::string body;
        int status;
        Code code;
    } cases[] = {
        {"{", 400, kBadJson},
        {"uGroups", 400, kBadJson},
        {deep, 400, kBadJson},
        {Json{{"uGroups", std::string(17 << 20, 'x')}}.dump(), 413, kTooLarge},
    };
    for (const auto& [body, status, code] : cases) {
        const Answer answer = ann.forgeBody("POST", "/functions/getgroups", body);
        EXPECT_EQ(answer.status, status) << body.substr(0, 20);
        EXPECT_EQ(answer.code, code) << body.substr(0, 20);
    }

    // The file server's, whose bounds are smaller.
    const struct {
        // The second body holds 300 KiB of text, and the upload is one byte over 4 MiB.
        std::string path, body;
        int status;
        Code code;
    } fileCases[] = {
        {"/functions/rename", "{", 400, kBadJson},
        {"/functions/rename", Json{{"filepath", std::string(300 << 10, 'x')}}.dump(), 413, kTooLarge},
        {"/upload/pic.jpg", std::string((4 << 20) + 1, 'x'), 413, kTooLarge},
    };
    for (const auto& [path, body, status, code] : fileCases) {
        const HttpResponse answer =
            ann.exchange({.method = "POST",
                          .url = "http://" + ann.settings.mcAppId + path,
                          .headers = {{"X-Api-Key", ann.settings.mcApiKey},
                                      {"X-Parse-Session-Token", ann.cloud.sessionToken()},
                                      {"Content-Type", "application/json"}},
                          .body = body});
        EXPECT_EQ(answer.status, status) << path;
        EXPECT_EQ(member(parseJson(answer.body), "code"), Json(code)) << path;
    }
}

TEST_F(CloudAccess, ParametersOfTheWrongShapeFindNothing) {
    User& ann = newUser();
    // Null, a fraction, an object that looks like a query operator, and a list of unusable items.
    // Lookups answer these with an empty list, and changes to a group are refused.
    for (const Json& odd : {Json(), Json(1.5), Json{{"$ne", ""}}, Json::array({nullptr, 7, Json::array()})}) {
        EXPECT_EQ(ann.resultOf("getpersonsc", {{"qStr", odd}}), Json::array());
        EXPECT_EQ(ann.resultOf("getuserids", {{"fblist", odd}}), Json::array());
        EXPECT_EQ(ann.resultOf("getgroups", {{"uGroups", odd}}), Json::array());
        EXPECT_EQ(ann.run("changegroup", {{"uGrId", odd}, {"action", "ADD"}}).code, kRefused);
        EXPECT_EQ(ann.run("tgaddrequested", {{"tgId", odd}, {"tReq", odd}}).code, kRefused);
        for (const char* name : {"deleterecentrt", "deleterecent", "deletepic"}) {
            // Deleting succeeds even so, as there is nothing that matches.
            EXPECT_EQ(ann.run(name, {{"fromFbUser", odd}, {"filename", odd}}).code, kOk);
        }
    }
}

}  // namespace
}  // namespace quimbly::test
