#pragma once

#include <functional>
#include <optional>
#include <string>

#include "server/base/recent_events.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/login_limits.h"
#include "server/cloud/passwords.h"

namespace quimbly::server {

/// Asks the social network whose access token this is; nobody's when it is no good.
using SocialTokenCheck = std::function<std::optional<std::string>(std::string_view accessToken)>;

/// Signing up, in and out, and a user's own row.
class Accounts {
public:
    Accounts(CloudApi& api, Passwords& passwords, LoginLimits& limits, SocialTokenCheck socialIdOf);

private:
    void signUp(const Call& call, Json fields);
    void logIn(const Call& call);
    void logInSocially(const Call& call, const Json& authData);

    using FindUser = std::function<std::optional<User>(Database&)>;
    /// Signs in the user whose password has been found right.
    void admitChecked(const Call& call, const FindUser& find, const User& checked);

    User newUser(const Exchange& call, std::string username) const;
    /// The answers to a sign-up and to a login, each with a new token.
    Response admitNew(Database& db, const Exchange& call, const User& user) const;
    Response admit(Database& db, const Exchange& call, const User& user) const;

    Context& context_;
    Passwords& passwords_;
    LoginLimits& limits_;
    SocialTokenCheck socialIdOf_;
    /// Those that got as far as the hasher, within the last hour.
    RecentEvents signUpsPerSender_;
};

}  // namespace quimbly::server
