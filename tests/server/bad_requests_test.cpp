#include "backend_fixture.h"

namespace quimbly::server {
namespace {

using BadRequests = BackendFixture;

TEST_F(BadRequests, TheCloudOffersOnlyWhatPhonesUse) {
    const Account ann = signUp("ann");
    EXPECT_EQ(send("POST", "/parse/1/login", "{}").body, R"({"error":"unauthorized"})");
    EXPECT_EQ(cloud("POST", "/functions/dropall", {}, ann).error(), "400/141");
    EXPECT_EQ(cloud("POST", "/functions/getpersonsc", {{"qStr", "a"}}).error(), "400/209");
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
    const std::string deep = R"({"veskmail":)" + std::string(200'000, '[') + std::string(200'000, ']') + "}";
    for (const std::string& body :
         {std::string("{"), std::string("[]"), std::string("{\"a\":\"\xFF\"}"), deep}) {
        EXPECT_EQ(send("POST", "/parse/1/classes/RecentVesk", body, headers).error(), "400/107");
    }
    EXPECT_EQ(send("POST", "/parse/1/login", deep, headers).status, 413);
}

TEST_F(BadRequests, NoValueOfTheWrongTypeIsAnInternalError) {
    const Account ann = signUp("ann");
    for (const Json& value :
         Json::parse(R"([null, 7, -1.5, "text", [], [null, 1, [], {"uid": []}], {"facebook": 1}])")) {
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
            EXPECT_LT(cloud("POST", path, body, ann).status, 500) << path << ' ' << value;
        }
    }
}

}  // namespace
}  // namespace quimbly::server
