#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include <gmock/gmock.h>

#include "manual_runtime.h"
#include "server/backend.h"
#include "server/base/json.h"

namespace quimbly::server {

using namespace std::chrono_literals;
using namespace testing;

using Headers = std::map<std::string, std::string>;

struct Answer : Response {
    Json json() const { return Json::parse(body); }
    /// Status and error code, as in "400/202".
    std::string error() const { return std::to_string(status) + "/" + textOf(json(), "code"); }
};

/// A request that may still be waiting for its answer.
struct Pending {
    std::shared_ptr<std::optional<Answer>> answer = std::make_shared<std::optional<Answer>>();
    Cancel hangUp;

    bool answered() const { return answer->has_value(); }
    Json json() const { return answer->value().json(); }
};

struct Account {
    std::string id, token;
};

/// One field of each row of a list.
std::vector<std::string> column(const Json& rows, const std::string& field);

/// A backend with the demo services, in a folder of its own.
class BackendFixture : public Test {
protected:
    BackendFixture();
    ~BackendFixture() override;

    void restart(bool demo = true);
    /// With the backend stopped, takes out of its store what the versions after the fourth added, so that a
    /// test can make it one that an older server left.
    void takeOutNewestVersion();
    std::string setting(const std::string& name) const;

    /// The address is a whole one or a path. `start` leaves the workers idle, `send` lets them finish.
    Pending start(const std::string& method, std::string address, std::string body = "",
                  Headers headers = {});
    Answer send(const std::string& method, const std::string& address, std::string body = "",
                Headers headers = {});
    Answer get(const std::string& address) { return send("GET", address); }
    /// What the backend makes of a header alone, before any body is read.
    std::optional<Admission> admissionOf(const std::string& method, const std::string& target,
                                         const Headers& headers);

    Headers cloudHeaders(const Account& caller = {}) const;
    Answer cloud(const std::string& method, const std::string& path, const Json& body,
                 const Account& caller = {});
    /// The result of a cloud function that must succeed.
    Json run(const Account& caller, const std::string& function, const Json& parameters = Json::object());
    /// The waiting rows, fetched as a phone does that has filed all that its last fetch gave.
    Json fetchRows(const Account& caller);

    /// With the password "sesame" and the address NAME@example.org.
    Account signUp(const std::string& username, const std::string& fullName = "Some Body");
    Answer logIn(const std::string& username, const std::string& password);
    std::string socialToken(const std::string& socialId);
    Answer logInSocially(const std::string& socialId, const std::string& accessToken);
    Account socialAccount(const std::string& socialId);

    std::filesystem::path folder_;
    /// The address that requests come from.
    std::string peer_ = "192.0.2.1";
    /// How much room there is to hold each answer while its caller takes it; none set for all it needs.
    std::function<size_t(size_t)> answerRoom_;
    int signUps_ = 0;
    /// The rows of each caller's last fetch, by `objectId`.
    std::map<std::string, Json> lastFetched_;
    ManualRuntime runtime_;
    std::optional<Backend> backend_;
};

}  // namespace quimbly::server
