#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "server/cloud/users.h"

namespace quimbly::server {

/// The tokens that stand for a user. The values are stored.
enum class TokenPurpose { SignIn = 0, PasswordReset = 1 };

/// How long the link in a password-reset mail works.
inline constexpr std::chrono::hours kResetLinkLifetime(1);

class Tokens {
public:
    Tokens(Database& db, Time now) : db_(db), now_(now) {}

    std::string issue(Runtime& runtime, TokenPurpose purpose, const User& user);
    /// Nobody for a token that is unknown, ended, expired or of another purpose.
    std::optional<User> holder(TokenPurpose purpose, std::string_view token) const;

    void end(std::string_view token);
    void endAllOf(const User& user);

private:
    Database& db_;
    Time now_;
};

/// The token that came with a request; empty when there is none.
std::string_view sessionTokenOf(const Exchange& call);

/// The user whose token came with the request. Refuses the request when there is no such user.
User callerOf(Database& db, const Exchange& call);

}  // namespace quimbly::server
