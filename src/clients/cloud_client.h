#pragma once

#include <optional>

#include "engine/network.h"
#include "engine/util/json_fwd.h"

namespace quimbly {

/// The cloud database and the file server store no larger photo, so none larger is fetched.
inline constexpr size_t kLargestPhoto = 4 << 20;

/// The service's error codes that the app tells apart.
enum class CloudError {
    None = 0,
    /// No answer, or an error without a code.
    Unknown = -1,
    WrongLogin = 101,
    UsernameTaken = 202,
    EmailTaken = 203,
    EmailUnknown = 205,
    /// The session has been ended, here or elsewhere (a password reset ends them all).
    SessionEnded = 209,
    /// Not the hosted service's: the server's disk is full, and it stores nothing until there is room.
    DiskFull = 507,
};

struct CloudReply {
    CloudError error;
    /// Null after an error. Valid during the callback only.
    const Json& body;

    bool ok() const { return error == CloudError::None; }
    /// What a cloud function returned; null after an error.
    const Json& result() const;
};

/// The cloud database's REST interface. Every call ends in exactly one callback, which may be left out.
class CloudClient {
public:
    using Handler = std::function<void(const CloudReply&)>;

    CloudClient(Network& network, std::string cloudUrl) : network_(network), url_(std::move(cloudUrl)) {}

    void init(std::string applicationId, std::string apiKey);

    /// Makes the account without signing in to it.
    void signUp(const Json& user, Handler done);
    void logIn(const std::string& username, const std::string& password, Handler done);
    /// Makes the account on first use.
    void logInWithFacebook(const std::string& id, const std::string& accessToken, UnixTime expires,
                           Handler done);
    /// Forgets the token at once, and has the service end it.
    void logOut(Handler done = {});
    void requestPasswordReset(const std::string& email, Handler done);

    void updateUser(const std::string& objectId, const Json& fields, Handler done = {});
    void createObject(const std::string& className, const Json& fields, Handler done = {});
    void run(const std::string& function, const Json& parameters, Handler done = {});
    /// The same for a reply too large to be read at once: `done` gets the text of a reply that came and
    /// reports no error in its status, unread, and nothing for any other. Such a reply may take long on a
    /// slow link, so it is given up only once nothing has come for a while; one that broke off gives what
    /// came of it, with `whole` false. `part` is told now and then what has come of a reply under way.
    void runForText(const std::string& function, const Json& parameters,
                    std::function<void(std::optional<std::string> reply, bool whole)> done,
                    std::function<void(std::string_view soFar)> part = {});
    void uploadJpeg(const std::string& name, std::string bytes, Handler done);

    /// Empty while nobody is signed in.
    const std::string& sessionToken() const { return token_; }

    /// Called once the call that was refused has had its answer, the first time that the service says that
    /// the session of the user signed in has ended. A refusal of an earlier session's token calls nothing.
    void onSessionEnded(Callback ended) { sessionEnded_ = std::move(ended); }

private:
    enum class Caller { Anybody, SignedInUser };

    HttpRequest prepare(const std::string& path, std::string body, Caller caller) const;
    void send(HttpRequest request, Handler done);
    /// What to do when `request` is refused: the session it carries, if it is the current one, has ended.
    std::function<void(CloudError)> sessionCheck(const HttpRequest& request);
    void signIn(const std::string& path, const Json& credentials, Handler done);

    Network& network_;
    std::string url_, applicationId_, apiKey_, token_;
    /// Counts sign-ins and logouts, so that a late answer cannot bring back an earlier user's token.
    int attempt_ = 0;
    Callback sessionEnded_;
};

}  // namespace quimbly
