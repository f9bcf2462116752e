#pragma once

// The tests whose names begin with "Cloud" know the cloud database by its settings alone. They start a
// quimbly-server, unless QUIMBLY_TEST_SETTINGS names the settings file of another. That one may have been
// used before, so every name in them is new; it must not be one that real people use.

#include <deque>

#include "cloud/wired_phone.h"
#include "support/server_process.h"

namespace quimbly::test {

enum Code {
    kOk = 0,
    kTooMany = 100,
    kWrongLogin = 101,
    kNoSuchObject = 101,
    kBadJson = 107,
    kWrongType = 111,
    kTooLarge = 116,
    kForbidden = 119,
    kBadFileName = 122,
    kBadEmail = 125,
    kFileNotSaved = 130,
    kRefused = 141,
    kNoUsername = 200,
    kNoPassword = 201,
    kUsernameTaken = 202,
    kEmailTaken = 203,
    kEmailUnknown = 205,
    kNotThatUser = 206,
    kBadToken = 209,
    kUnsupportedLogin = 252,
    kDiskFull = 507,
};

struct Answer {
    int code;
    Json body;
    int status = 0;  ///< where a test looks at it
};

/// Lower-case letters that no test has used before.
std::string freshWord();
/// An IPv4 address that no test has used before, within one range that no real host has.
std::string freshAddress();

/// One member of each of the rows.
std::vector<std::string> column(const Json& rows, const std::string& name);

/// Whether `actual` has all the members of `expected`, with their values.
testing::AssertionResult holds(const Json& actual, const Json& expected);

/// Somebody with a phone, whose calls to the cloud wait for their answer.
class User : public WiredPhone {
public:
    static constexpr const char* kPassword = "cörrect \"horse\"";

    explicit User(Settings given);

    CloudClient cloud{engine.network, settings.cloudUrl};
    /// Known once signed in. Other phones address a user by the tag.
    std::string id, tag, username, email;
    /// Where forged requests say that they come from, as a proxy on the server's machine would.
    std::string address;

    /// Calls any method of the client, with a handler after the given arguments.
    template <class... Parameters, class... Arguments>
    Answer call(void (CloudClient::*method)(Parameters...), Arguments&&... arguments) {
        std::optional<Answer> answer;
        (cloud.*method)(std::forward<Arguments>(arguments)..., [&](const CloudReply& reply) {
            answer = Answer{static_cast<int>(reply.error), reply.body};
        });
        waitUntil([&] { return answer.has_value(); });
        return *answer;
    }

    Answer signUp(const Json& fields) { return call(&CloudClient::signUp, fields); }
    Answer logIn(const std::string& name, const std::string& password = kPassword);
    Answer logInSocially(const std::string& socialId, const std::string& accessToken);
    Answer update(const Json& fields) { return call(&CloudClient::updateUser, id, fields); }
    Answer create(const std::string& name, const Json& row) {
        return call(&CloudClient::createObject, name, row);
    }
    Answer run(const std::string& name, const Json& with) { return call(&CloudClient::run, name, with); }
    /// Of a function that has to succeed.
    Json resultOf(const std::string& name, const Json& with = Json::object());
    /// The rows waiting for the user, fetched as a phone does that has filed all that its last fetch gave.
    Json fetchRows();

    /// A request that the client cannot make, with the keys and with the given token or else the user's own.
    Answer forge(const std::string& method, const std::string& path, const Json& body = Json::object(),
                 const std::optional<std::string>& token = {});
    /// The same with a body of any bytes.
    Answer forgeBody(const std::string& method, const std::string& path, std::string body,
                     const std::optional<std::string>& token = {});
    /// The request that `forge` sends.
    HttpRequest forged(const std::string& method, const std::string& path, std::string body,
                       const std::optional<std::string>& token) const;
    /// Has one of the social network's sample people log in there.
    std::string accessTokenOf(const std::string& socialId);

private:
    Answer signedIn(Answer answer);

    /// The `objectId`s of the rows of the last fetch.
    Json fetched_ = Json::array();
};

class CloudTest : public DesktopTest {
protected:
    CloudTest();

    /// What the registration screen sends, with a new user name and address.
    static Json registration(const std::string& firstName = "Ann", const std::string& lastName = "Smith");

    User& stranger() { return users_.emplace_back(settings_); }
    /// The folder that gets the mails, where it is known.
    std::optional<std::filesystem::path> outbox() const;
    User& newUser(const Json& fields = registration());
    User& socialUser(const std::string& socialId);
    /// Sends each body to the path from a phone and an address of its own, all before any answer has come,
    /// and gives the answers in the same order.
    std::vector<Answer> answersAtOnce(const std::string& path, const std::vector<Json>& bodies);
    /// The same, with their codes alone.
    std::vector<int> postAtOnce(const std::string& path, const std::vector<Json>& bodies);

    std::optional<ServerProcess> ownServer_;
    Settings settings_;

private:
    std::deque<User> users_;
};

}  // namespace quimbly::test
