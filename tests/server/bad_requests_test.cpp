/*
 * Sends the backend requests it must turn down and checks that each gets a client error of the
 * right kind. Some go through whole, with bodies that are broken, too large or of the wrong types;
 * others are judged by their header alone through `admissionOf`. Most tests sign up an account
 * first, so that a refusal comes from the fault under test and not from a missing session.
 */
#include "backend_fixture.h"

namespace quimbly::server {
namespace {

using BadRequests = BackendFixture;

TEST_F(BadRequests, TheCloudOffersOnlyWhatPhonesUse) {
    const Account ann = signUp("ann");
    EXPECT_EQ(send("POST", "/parse/1/login", "{}").body, R"({"error":"unauthorized"})");
    EXPECT_EQ(cloud("POST", "/functions/dropall", {}, ann).error(), "400/141");
    EXPECT_EQ(cloud("POST", "/functions/getpersonsc", {{"qStr", "a"}}).error(), "400/209");
    // Reports can be filed but not read back: the same class is among the paths that refuse GET
    // below.
    EXPECT_EQ(cloud("POST", "/classes/UserReport", {{"reasonLong", "Rude"}}, ann).status, 201);
    EXPECT_EQ(cloud("POST", "/classes/Other", {}, ann).error(), "400/119");
    for (const char* path : {"/users", "/classes/RecentVesk", "/classes/Zezavezod", "/classes/UserReport"}) {
        EXPECT_EQ(cloud("GET", path, {}, ann).error(), "400/119") << path;
    }
}

TEST_F(BadRequests, MalformedAddressesAndBodiesGetA4xx) {
    const Headers headers = cloudHeaders(signUp("ann"));
    for (const char* target :
         {"", "*", "/%zz", "/a b", "/files/../data/quimbly.sqlite", "/demo/covers/..%2F1.jpg"}) {
        EXPECT_THAT(get(target).status, AnyOf(400, 404)) << target;
    }
    // About 400 kB, nested 200,000 deep: a parser that called itself for each level could run out
    // of stack.
    const std::string deep = R"({"veskmail":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    for (const std::string& body :
         {std::string("{"), std::string("[]"), std::string("{\"a\":\"\xFF\"}"), deep}) {
        // "[]" is sound JSON but no object, and the byte FF cannot occur in UTF-8; both count as
        // malformed.
        EXPECT_EQ(send("POST", "/parse/1/classes/RecentVesk", body, headers).error(), "400/107");
    }
    // Log-in takes less than the class does: the same body is refused here for its size, before
    // its form matters.
    EXPECT_EQ(send("POST", "/parse/1/login", deep, headers).error(), "413/116");
}

TEST_F(BadRequests, EveryBodyIsRefusedFromItsHeaderUnlessItsKeysAndTokenAreRight) {
    const Account ann = signUp("ann");
    const std::string realtime =
        "/realtime/publish/" + setting("publishKey") + "/" + setting("subscribeKey") + "/0/a/0";
    // Within this test `cloud` names these headers and hides the fixture's method.
    const Headers cloud = cloudHeaders(ann);
    const Headers files = {{"x-api-key", setting("mcApiKey")}, {"x-parse-session-token", ann.token}};
    const Headers push = {{"x-pushbots-appid", setting("pbAppId")},
                          {"x-pushbots-secret", setting("pbSecretId")}};
    struct Case {
        std::string method, target;
        Headers headers;
        std::string user;       ///< whom an admitted body counts against
        std::string keyHeader;  ///< without which it is refused; none where the key is in the path
    };
    const Case cases[] = {
        {"POST", "/parse/1/classes/RecentVesk", cloud, ann.id, "x-parse-rest-api-key"},
        {"POST", "/parse/1/files/a.jpg", cloud, ann.id, "x-parse-application-id"},
        {"POST", "/upload/a.jpg", files, ann.id, "x-api-key"},
        {"POST", "/functions/rename", files, ann.id, "x-api-key"},
        {"POST", "/parse/1/login", cloud, "", "x-parse-rest-api-key"},
        {"POST", "/push/push/all", push, "", "x-pushbots-secret"},
        {"PUT", "/push/badge", push, "", "x-pushbots-appid"},
        {"POST", realtime, {}, "", ""},
    };
    for (const Case& request : cases) {
        // The right headers have to be admitted first, or the refusals further down would prove
        // nothing.
        const auto admitted = admissionOf(request.method, request.target, request.headers);
        ASSERT_TRUE(admitted.has_value()) << request.target;
        // The message is built only if the expectation fails, and then there is a refusal to read
        // from.
        EXPECT_FALSE(admitted->refusal) << request.target << ' ' << admitted->refusal->body;
        EXPECT_EQ(admitted->user, request.user) << request.target;

        std::vector<Headers> wrong;
        if (!request.keyHeader.empty()) {
            // Each copy spoils one header and leaves the rest right, so a check that looked at the
            // key alone, or the token alone, would be found out. A class request gives two copies,
            // a push one.
            wrong.push_back(request.headers);
            wrong.back()[request.keyHeader] = "guessed";
        }
        if (!request.user.empty()) {
            wrong.push_back(request.headers);
            wrong.back()["x-parse-session-token"] = "r:guessed";
        }
        for (const Headers& headers : wrong) {
            const auto refused = admissionOf(request.method, request.target, headers);
            ASSERT_TRUE(refused.has_value() && refused->refusal) << request.target;
            EXPECT_GE(refused->refusal->status, 400) << request.target;
        }
    }
    // The realtime case has no header to spoil, so its loop above runs empty and the guessed key
    // goes into the path here.
    const std::string guessedKey = "/realtime/publish/guessed/" + setting("subscribeKey") + "/0/a/0";
    EXPECT_EQ(admissionOf("POST", guessedKey, {})->refusal->status, 400);
    // Right keys do not help a path that does not exist.
    EXPECT_EQ(admissionOf("POST", "/nowhere", cloud)->refusal->status, 404);
}

TEST_F(BadRequests, NoValueOfTheWrongTypeIsAnInternalError) {
    const Account ann = signUp("ann");
    for (const Json& value :
         Json::parse(R"([null, 7, -1.5, "text", [], [null, 1, [], {"uid": []}], {"facebook": 1}])")) {
        // These two ids stay real strings, while the fifteen fields below all take the odd value
        // at once.
        Json body = {{"fromObjId", ann.id}, {"oObjId", ann.id}};
        for (const char* field :
             {"username", "email", "authData", "qStr", "fblist", "uGroups", "uGrId", "action", "tReq",
              "gReqUsers", "veskmail", "time", "message", "filename", "fromFbUser"}) {
            body[field] = value;
        }
        for (const char* path :
             {"/users", "/login", "/requestPasswordReset", "/classes/RecentVesk", "/classes/Zezavezod",
              "/functions/getpersonsc", "/functions/getuserids", "/functions/getgroups",
              "/functions/changegroup", "/functions/tgaddrequested", "/functions/deletepic",
              "/functions/deleterecent", "/functions/deleterecentrt"}) {
            // Seven values on thirteen paths make 91 requests. Success passes as well, since a
            // value such as "text" is of the right type for some fields.
            EXPECT_LT(cloud("POST", path, body, ann).status, 500) << path << ' ' << value;
        }
    }
}

}  // namespace
}  // namespace quimbly::server
