#include "cloud/cloud_test.h"

#include <random>

#include "engine/util/strings.h"

namespace quimbly::test {

std::string freshWord() {
    std::random_device chance;
    std::string word(12, 'a');
    for (char& letter : word) letter = static_cast<char>('a' + chance() % 26);
    return word;
}

std::string freshAddress() {
    std::random_device chance;
    return "198.18." + std::to_string(chance() % 256) + "." + std::to_string(1 + chance() % 254);
}

std::vector<std::string> column(const Json& rows, const std::string& name) {
    std::vector<std::string> values;
    for (const Json& row : rows) values.push_back(row.at(name));
    return values;
}

testing::AssertionResult holds(const Json& actual, const Json& expected) {
    for (const auto& [name, value] : expected.items()) {
        if (member(actual, name) != value)
            return testing::AssertionFailure() << name << " is not " << value << " in " << actual;
    }
    return testing::AssertionSuccess();
}

User::User(Settings given) : WiredPhone(std::move(given)) {
    cloud.init(settings.psAppId, settings.psApiKey);
}

Answer User::logIn(const std::string& name, const std::string& password) {
    return signedIn(call(&CloudClient::logIn, name, password));
}

Answer User::logInSocially(const std::string& socialId, const std::string& accessToken) {
    tag = socialId;
    const UnixTime expires = engine.device.clock.secondsSince1970() + 3600;
    return signedIn(call(&CloudClient::logInWithFacebook, socialId, accessToken, expires));
}

Answer User::signedIn(Answer answer) {
    if (answer.code != kOk) return answer;
    id = answer.body.at("objectId");
    username = answer.body.at("username");
    email = textOr(member(answer.body, "email"));
    if (tag.empty()) tag = id;
    return answer;
}

Json User::resultOf(const std::string& name, const Json& with) {
    const Answer answer = run(name, with);
    EXPECT_EQ(answer.code, kOk) << name << " " << with;
    return answer.body.at("result");
}

Json User::fetchRows() {
    Json rows = resultOf("getveskesio", {{"userObjId", id}, {"filed", fetched_}});
    fetched_ = Json::array();
    for (const Json& row : rows) fetched_.push_back(row.value("objectId", ""));
    return rows;
}

HttpRequest User::forged(const std::string& method, const std::string& path, std::string body,
                         const std::optional<std::string>& token) const {
    HttpHeaders headers = {{"X-Parse-Application-Id", settings.psAppId},
                           {"X-Parse-REST-API-Key", settings.psApiKey},
                           {"X-Parse-Session-Token", token.value_or(cloud.sessionToken())},
                           {"Content-Type", "application/json"}};
    if (!address.empty()) headers["X-Forwarded-For"] = address;
    return {.method = method, .url = settings.cloudUrl + path, .headers = headers, .body = std::move(body)};
}

namespace {

Answer answerOf(const HttpResponse& response) {
    const Json reply = parseJson(response.body);
    return {response.ok() ? kOk : static_cast<int>(wholeNumber(member(reply, "code")).value_or(-1)), reply,
            response.status};
}

}  // namespace

Answer User::forge(const std::string& method, const std::string& path, const Json& body,
                   const std::optional<std::string>& token) {
    return forgeBody(method, path, writeJson(body), token);
}

Answer User::forgeBody(const std::string& method, const std::string& path, std::string body,
                       const std::optional<std::string>& token) {
    return answerOf(exchange(forged(method, path, std::move(body), token)));
}

std::string User::accessTokenOf(const std::string& socialId) {
    const HttpResponse response = exchange({.method = "POST",
                                            .url = settings.graphUrl + "/login/token",
                                            .headers = {{"Content-Type", "application/json"}},
                                            .body = writeJson({{"id", socialId}})});
    return parseJson(response.body).at("access_token");
}

CloudTest::CloudTest() {
    const char* const given = std::getenv("QUIMBLY_TEST_SETTINGS");
    settings_ = readSettings(given ? given : ownServer_.emplace().settingsFile());
}

std::optional<std::filesystem::path> CloudTest::outbox() const {
    if (ownServer_) return ownServer_->dataDir() / "outbox";
    // As the script that runs these tests against Parse Server leaves it.
    if (const char* const folder = std::getenv("QUIMBLY_OUTBOX")) return folder;
    return std::nullopt;
}

Json CloudTest::registration(const std::string& firstName, const std::string& lastName) {
    const std::string fullName = firstName + " " + lastName;
    return {{"username", freshWord()},
            {"password", User::kPassword},
            {"email", freshWord() + "@example.org"},
            {"uFirstName", firstName},
            {"uLastName", lastName},
            {"uFullName", fullName},
            {"uSearchName", lowerCase(fullName)},
            {"uGender", "-"},
            {"uAge", 0},
            {"uTZ", 0},
            {"uLType", "E"},
            {"uST", "N"}};
}

User& CloudTest::newUser(const Json& fields) {
    User& user = stranger();
    // As from a phone of its own, since one address has only so many sign-ups.
    user.address = freshAddress();
    EXPECT_EQ(user.forge("POST", "/users", fields, "").code, kOk);
    EXPECT_EQ(user.logIn(fields.at("username")).code, kOk);
    return user;
}

std::vector<Answer> CloudTest::answersAtOnce(const std::string& path, const std::vector<Json>& bodies) {
    std::vector<std::optional<Answer>> answers(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        User& phone = stranger();
        phone.address = freshAddress();
        phone.engine.network.request(
            phone.forged("POST", path, writeJson(bodies[i]), ""),
            [&answers, i](const HttpResponse& response) { answers[i] = answerOf(response); });
    }
    waitUntil(
        [&] { return std::ranges::all_of(answers, [](const auto& answer) { return answer.has_value(); }); });
    std::vector<Answer> answered;
    for (auto& answer : answers) answered.push_back(std::move(*answer));
    return answered;
}

std::vector<int> CloudTest::postAtOnce(const std::string& path, const std::vector<Json>& bodies) {
    std::vector<int> codes;
    for (const Answer& answer : answersAtOnce(path, bodies)) codes.push_back(answer.code);
    return codes;
}

User& CloudTest::socialUser(const std::string& socialId) {
    User& user = stranger();
    EXPECT_EQ(user.logInSocially(socialId, user.accessTokenOf(socialId)).code, kOk);
    // There are only five such people, so rows may be left from an earlier test.
    while (!user.fetchRows().empty()) {
    }
    return user;
}

}  // namespace quimbly::test
