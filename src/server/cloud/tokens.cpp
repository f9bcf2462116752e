/*
 * Issues, looks up and ends the tokens that stand for a user, whether signed in or resetting a
 * password. The table holds only a fingerprint of each token, so the value that `issue` returns
 * cannot be read back from it, and `holder` and `end` fingerprint what they are given to find the
 * row.
 */
#include "server/cloud/tokens.h"

#include "server/base/secrets.h"
#include "server/base/text.h"
#include "server/cloud/cloud_error.h"

namespace quimbly::server {
namespace {

constexpr std::chrono::hours kSignInLifetime = std::chrono::days(365);

}  // namespace

std::string Tokens::issue(Runtime& runtime, TokenPurpose purpose, const User& user) {
    const bool signIn = purpose == TokenPurpose::SignIn;
    const std::string token = (signIn ? "r:" : "") + randomHex(runtime, 32);
    // Rows of this user that have run out go first, since nothing else here removes a token for
    // its age alone.
    Query(db_, "DELETE FROM tokens WHERE user = ? AND expires <= ?", user.id, unixSeconds(now_)).run();
    Query(db_, "INSERT INTO tokens VALUES (?, ?, ?, ?)", fingerprint(token), static_cast<int>(purpose),
          user.id, unixSeconds(now_ + (signIn ? kSignInLifetime : kResetLinkLifetime)))
        .run();
    return token;
}

std::optional<User> Tokens::holder(TokenPurpose purpose, std::string_view token) const {
    // A token whose expiry equals `now_` has already ended, which agrees with the `<=` of the
    // clean-up in `issue`.
    Query found(db_, "SELECT user FROM tokens WHERE fingerprint = ? AND purpose = ? AND expires > ?",
                fingerprint(token), static_cast<int>(purpose), unixSeconds(now_));
    return found.next() ? Users(db_).withId(found.text(0)) : std::nullopt;
}

void Tokens::end(std::string_view token) {
    Query(db_, "DELETE FROM tokens WHERE fingerprint = ?", fingerprint(token)).run();
}

void Tokens::endAllOf(const User& user) {
    Query(db_, "DELETE FROM tokens WHERE user = ?", user.id).run();
}

std::string_view sessionTokenOf(const Exchange& call) {
    return call.header("x-parse-session-token");
}

User callerOf(Database& db, const Exchange& call) {
    auto user = Tokens(db, call.arrival()).holder(TokenPurpose::SignIn, sessionTokenOf(call));
    if (!user) refuse(CloudError::BadToken, "Invalid session token");
    return std::move(*user);
}

}  // namespace quimbly::server
