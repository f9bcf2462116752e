/*
 * Runs a whole backend inside the test process, on a temporary folder and a runtime that the test
 * moves by hand. Requests of whatever kind go through `start`, which hands them to the backend and
 * collects the answer in a shared slot; `send` then lets the workers finish and takes the answer
 * out. The helpers for the cloud, accounts and social log-in build on `send`, reading addresses
 * and keys from the settings that the backend gives its clients.
 */
#include "backend_fixture.h"

#include <cstdlib>

#include <SQLiteCpp/SQLiteCpp.h>

#include "support/whole_answer.h"

namespace quimbly::server {
namespace {

// The fixture sets no `publicUrl` of its own, so this default is also the prefix of the addresses
// its backend hands out.
const std::string kBase = BackendOptions().publicUrl;

Account accountIn(const Answer& answer) {
    // `at` throws when a field is missing, so a refused sign-up ends the test here instead of
    // giving an account without id or token.
    return {answer.json().at("objectId"), answer.json().at("sessionToken")};
}

}  // namespace

std::vector<std::string> column(const Json& rows, const std::string& field) {
    std::vector<std::string> values;
    for (const Json& row : rows) values.push_back(textOf(row, field));
    return values;
}

BackendFixture::BackendFixture() {
    std::string pattern = std::filesystem::temp_directory_path() / "quimbly-backend-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, which is why the pattern is a string
    // that can be changed.
    folder_ = mkdtemp(pattern.data());
    restart();
}

BackendFixture::~BackendFixture() {
    // The backend has to go before its folder; left to the member's own destruction, it would
    // still be running while its files are removed.
    backend_.reset();
    std::filesystem::remove_all(folder_);
}

void BackendFixture::restart(bool demo) {
    // emplace destroys the old backend before it builds the new one, so two never have the store
    // open together. The data folder stays the same, and what was stored outlives the restart.
    backend_.emplace(
        BackendOptions{
            .dataDir = folder_ / "data", .demoDir = demo ? folder_ / "demo" : "", .throwaway = true},
        runtime_);
}

void BackendFixture::takeOutNewestVersion() {
    // SQLite refuses to drop a column that an index or trigger still uses, so those go first. The
    // version number comes last: a statement that fails throws before it is set.
    SQLite::Database(folder_ / "data" / "quimbly.sqlite", SQLite::OPEN_READWRITE).exec(R"sql(
        DROP TRIGGER people_on_insert; DROP TRIGGER people_on_update; DROP TRIGGER people_on_delete;
        DROP TABLE people; DROP TABLE user_numbers; DROP INDEX users_by_name; DROP INDEX users_by_own_username;
        DROP INDEX recent_vesks_by_object; ALTER TABLE recent_vesks DROP COLUMN object_id;
        DROP TRIGGER photos_outlive_their_row; DROP INDEX vesk_photos_by_owner;
        DROP INDEX vesk_photos_by_expiry; DROP INDEX vesk_photos_by_row;
        ALTER TABLE vesk_photos DROP COLUMN owner; ALTER TABLE vesk_photos DROP COLUMN size;
        ALTER TABLE vesk_photos DROP COLUMN expires; ALTER TABLE vesk_photos DROP COLUMN waiting_row;
        DROP INDEX reports_by_reporter;
        ALTER TABLE reports DROP COLUMN reporter; ALTER TABLE reports DROP COLUMN filed;
        PRAGMA user_version = 4;)sql");
}

std::string BackendFixture::setting(const std::string& name) const {
    return Json::parse(backend_->clientSettings()).at(name);
}

Pending BackendFixture::start(const std::string& method, std::string address, std::string body,
                              Headers headers) {
    // Settings hold whole addresses while the backend is given paths, so the public prefix is cut
    // off here.
    if (address.starts_with(kBase)) address.erase(0, kBase.size());
    Pending pending;
    pending.hangUp = backend_->handle(
        {method, address, std::move(headers), std::move(body), peer_, answerRoom_},
        [answer = pending.answer](Response response) {
            // The slot is filled only once the body has been taken whole, so `answered()` stays
            // false while a part is outstanding. The callback shares ownership of the slot and may
            // run after the Pending is gone.
            EXPECT_FALSE(answer->has_value()) << "answered twice";
            test::takeWhole(std::move(response),
                            [answer](Response whole) { *answer = Answer{std::move(whole)}; });
        });
    return pending;
}

Answer BackendFixture::send(const std::string& method, const std::string& address, std::string body,
                            Headers headers) {
    const Pending pending = start(method, address, std::move(body), std::move(headers));
    runtime_.finishJobs();
    // `value()` throws if the request still waits after the jobs are done; one that is meant to
    // wait needs `start`.
    return pending.answer->value();
}

std::optional<Admission> BackendFixture::admissionOf(const std::string& method, const std::string& target,
                                                     const Headers& headers) {
    std::optional<Admission> admission;
    // The callback writes to a local by reference, so it must have run by the time finishJobs
    // returns.
    backend_->admit({method, target, headers, ""},
                    [&admission](Admission given) { admission = std::move(given); });
    runtime_.finishJobs();
    return admission;
}

Headers BackendFixture::cloudHeaders(const Account& caller) const {
    return {{"x-parse-application-id", setting("psAppId")},
            {"x-parse-rest-api-key", setting("psApiKey")},
            {"x-parse-session-token", caller.token}};
}

Answer BackendFixture::cloud(const std::string& method, const std::string& path, const Json& body,
                             const Account& caller) {
    // A null body is sent as no body at all, not as the text "null".
    return send(method, setting("cloudUrl") + path, body.is_null() ? "" : body.dump(), cloudHeaders(caller));
}

Json BackendFixture::run(const Account& caller, const std::string& function, const Json& parameters) {
    const Answer answer = cloud("POST", "/functions/" + function, parameters, caller);
    // A failed expectation does not stop the test, and an error object without "result" then
    // yields null.
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.json()["result"];
}

Json BackendFixture::fetchRows(const Account& caller) {
    // The ids of the last fetch go out before this one replaces them: if the first fetch gave A
    // and B, the second reports A and B as filed.
    const Json rows = run(caller, "getveskesio", {{"filed", lastFetched_[caller.id]}});
    lastFetched_[caller.id] = Json::array();
    for (const Json& row : rows) lastFetched_[caller.id].push_back(row.value("objectId", ""));
    return rows;
}

Account BackendFixture::signUp(const std::string& username, const std::string& fullName) {
    // Each from an address of its own, as one address has only so many.
    const int number = signUps_++;
    const std::string peer = std::exchange(
        peer_, "198.18." + std::to_string(number / 250) + "." + std::to_string(1 + number % 250));
    const Answer answer = cloud("POST", "/users",
                                {{"username", username},
                                 {"password", "sesame"},
                                 {"email", username + "@example.org"},
                                 {"uFullName", fullName},
                                 {"uLType", "E"},
                                 {"uAge", 0},
                                 {"uST", "N"}});
    peer_ = peer;
    return accountIn(answer);
}

Answer BackendFixture::logIn(const std::string& username, const std::string& password) {
    return cloud("POST", "/login", {{"username", username}, {"password", password}});
}

std::string BackendFixture::socialToken(const std::string& socialId) {
    return send("POST", setting("graphUrl") + "/login/token", Json{{"id", socialId}}.dump())
        .json()
        .at("access_token");
}

Answer BackendFixture::logInSocially(const std::string& socialId, const std::string& accessToken) {
    // Social log-in posts to the same path as sign-up, with `authData` in place of a name and
    // password.
    return cloud("POST", "/users",
                 {{"authData", {{"facebook", {{"id", socialId}, {"access_token", accessToken}}}}}});
}

Account BackendFixture::socialAccount(const std::string& socialId) {
    return accountIn(logInSocially(socialId, socialToken(socialId)));
}

}  // namespace quimbly::server
