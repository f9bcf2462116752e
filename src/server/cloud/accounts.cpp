/*
 * Serves sign-up, login, logout and a user's own row. Passwords are hashed between two
 * transactions and not inside one, so sign-up and login by password are chains of callbacks: look
 * in the store, hash, then enter the store again and check what may have changed meanwhile. A
 * social login needs no hash and takes one transaction. Sign-ups and logins that succeed end in
 * `admit`, which issues the token in the same transaction that read or saved the user.
 */
#include "server/cloud/accounts.h"

#include "server/base/secrets.h"
#include "server/base/sender.h"
#include "server/base/text.h"
#include "server/cloud/tokens.h"

namespace quimbly::server {
namespace {

// In bytes, so a letter outside ASCII counts for more than one.
constexpr size_t kLongestUsername = 128;
constexpr size_t kLargestSignIn = 16 << 10;
/// Enough for a family or an office behind one address; a crowd needs many addresses for many accounts.
constexpr size_t kSignUpsPerSender = 20;
constexpr auto kSignUpSpan = std::chrono::hours(1);

// An unknown name, an account without a password and a wrong password get this same answer, so
// that it does not tell which names exist.
[[noreturn]] void refuseLogin() {
    refuse(CloudError::NotFound, "Invalid username/password.");
}

[[noreturn]] void refuseChange() {
    refuse(CloudError::NotThatUser, "Cannot modify this user.");
}

Response showOwnRow(UserRequest& request) {
    Json row = request.caller.row();
    // The token that the request came with, not a new one.
    row["sessionToken"] = sessionTokenOf(request.call);
    return jsonResponse(row);
}

Response changeOwnRow(UserRequest& request) {
    User& user = request.caller;
    if (request.call.path("id") != user.id) refuseChange();
    user.change(request.body());
    // One time goes into both the saved row and the answer, so the client's copy agrees with the
    // store.
    user.updatedAt = isoTime(request.call.arrival());
    Users(request.db).save(user);
    return jsonResponse({{"updatedAt", user.updatedAt}});
}

Response logOut(UserRequest& request) {
    Tokens(request.db, request.call.arrival()).end(sessionTokenOf(request.call));
    return {.body = "{}"};
}

}  // namespace

// The handlers hold this object by pointer, so it must stay in place for as long as the router can
// call them.
Accounts::Accounts(CloudApi& api, Passwords& passwords, LoginLimits& limits, SocialTokenCheck socialIdOf)
    : context_(api.context()),
      passwords_(passwords),
      limits_(limits),
      socialIdOf_(std::move(socialIdOf)),
      signUpsPerSender_(kSignUpSpan) {
    // One path serves two kinds of request. The mere presence of "authData", even as null, makes
    // it a social login, which then judges the value.
    const auto enter = [this](const Call& call) {
        Json fields = cloudBodyOf(*call);
        if (fields.contains("authData")) return logInSocially(call, fields["authData"]);
        signUp(call, std::move(fields));
    };
    api.open("POST", "/users", enter, kLargestSignIn);
    api.open(
        "POST", "/login", [this](const Call& call) { logIn(call); }, kLargestSignIn);
    api.signedIn("POST", "/logout", logOut);
    api.signedIn("GET", "/users/me", showOwnRow);
    // Open rather than signed in, so that a request without a token gets the same refusal as one
    // for another user's row. `asUser` still finds the caller within the transaction.
    api.open("PUT", "/users/:id", [change = api.asUser(changeOwnRow)](const Call& call) {
        if (sessionTokenOf(*call).empty()) refuseChange();
        change(call);
    });
}

void Accounts::signUp(const Call& call, Json fields) {
    User user = newUser(*call, textOf(fields, "username"));
    std::string password = textOf(fields, "password");
    if (user.username.empty() || user.username.size() > kLongestUsername ||
        hasControlCharacter(user.username)) {
        refuse(CloudError::UsernameMissing, "Bad or missing username.");
    }
    if (password.empty()) refuse(CloudError::PasswordMissing, "Password is required.");
    // Both have been taken out and checked, so `change` gets just the other fields, and the
    // password goes on only to be hashed.
    fields.erase("username");
    fields.erase("password");
    user.change(fields);

    const std::string sender = senderOf(*call);
    // Asked twice, as other sign-ups may be counted while the name is looked up. With 19 counted,
    // two that arrive together both pass at first; the one that goes on first becomes the 20th,
    // and the other is refused the second time.
    const auto requireRoom = [this, call, sender] {
        if (signUpsPerSender_.count(sender, call->arrival()) >= kSignUpsPerSender) {
            refuse(CloudError::TooManyRequests, "Too many sign-ups. Try again later.");
        }
    };
    requireRoom();
    // A name or an address that is taken costs no hash. Saving looks again, as somebody may be quicker.
    const auto unique = [user](Database& db) {
        Users(db).requireUnique(user);
        return true;
    };
    // The bool carries nothing: `atomically` needs a result from its work to hand on.
    const auto start = [this, call, user, sender, password, requireRoom](bool) {
        requireRoom();
        // Nothing has been saved yet, so a sign-up that fails while hashing leaves no row behind.
        passwords_.hash(call, password, [this, call, user](std::string hash) mutable {
            user.passwordHash = std::move(hash);
            context_.store.answer(call,
                                  [this, call, user](Database& db) { return admitNew(db, *call, user); });
        });
        // Only once it is queued, as a refusal for load says nothing of the sender.
        signUpsPerSender_.add(sender, call->arrival());
    };
    context_.store.transact(call, unique, start);
}

void Accounts::logIn(const Call& call) {
    const Json fields = cloudBodyOf(*call);
    // Refused here, before anything is looked up, when the address may not try; counted once the last step
    // that holds it has ended.
    const auto attempt = limits_.start(*call);
    // Used before the password is checked and again after it. An account made by a social login
    // has no password hash, so it counts as not found here.
    const auto find = [username = textOf(fields, "username")](Database& db) -> std::optional<User> {
        auto user = Users(db).withUsername(username);
        if (!user || user->passwordHash.empty()) return std::nullopt;
        return user;
    };
    const auto check = [this, call, find, attempt,
                        password = textOf(fields, "password")](const std::optional<User>& found) {
        const auto judge = [this, call, find, found, attempt](bool correct) {
            if (!correct) {
                // Must come before the refusal, which does not return.
                attempt->failed();
                refuseLogin();
            }
            attempt->succeeded();
            admitChecked(call, find, *found);
        };
        // A name that nobody has is hashed too, so that it takes as long to refuse as a wrong password.
        if (!found) return passwords_.verifyNobody(call, password, judge);
        attempt->isFor(found->id);
        passwords_.verify(call, password, found->passwordHash, judge);
    };
    context_.store.transact(call, find, check);
}

void Accounts::admitChecked(const Call& call, const FindUser& find, const User& checked) {
    context_.store.answer(call, [this, call, find, checked](Database& db) {
        // The password may have been reset while it was being checked.
        const std::optional<User> user = find(db);
        // An equal hash shows that the password just judged is still the user's. A user who is
        // gone or has a new hash is refused as for a wrong password.
        if (!user || user->passwordHash != checked.passwordHash) refuseLogin();
        // The user as read now, not as checked, so that the answer holds changes made in between.
        return admit(db, *call, *user);
    });
}

void Accounts::logInSocially(const Call& call, const Json& authData) {
    if (!authData.is_object() || authData.size() != 1 || !authData.contains("facebook")) {
        refuse(CloudError::UnsupportedLogin, "This authentication method is unsupported.");
    }
    const Json& claim = memberOf(authData, "facebook");
    const std::string socialId = textOf(claim, "id");
    // An empty optional equals no string, so a token that is nobody's is refused even when the
    // claimed id is empty too.
    if (socialIdOf_(textOf(claim, "access_token")) != socialId) {
        refuse(CloudError::NotFound, "The social login is invalid for this user.");
    }
    context_.store.answer(call, [this, call, socialId](Database& db) {
        // Looking up and creating share one transaction, so two first logins with the same id
        // cannot both find nobody and make two users.
        if (const auto known = Users(db).withSocialId(socialId)) return admit(db, *call, *known);
        // No name was chosen, so a random one of 25 characters stands in.
        User user = newUser(*call, randomAlphanumeric(context_.runtime, 25));
        user.socialId = socialId;
        return admitNew(db, *call, user);
    });
}

User Accounts::newUser(const Exchange& call, std::string username) const {
    const std::string now = isoTime(call.arrival());
    return {.id = newObjectId(context_.runtime),
            .username = std::move(username),
            .createdAt = now,
            .updatedAt = now};
}

Response Accounts::admitNew(Database& db, const Exchange& call, const User& user) const {
    // Saving and issuing the token share the caller's transaction, so a failure in `admit` also
    // undoes the new row.
    Users(db).save(user);
    Response response = admit(db, call, user);
    response.status = 201;
    return response;
}

Response Accounts::admit(Database& db, const Exchange& call, const User& user) const {
    Json row = user.row();
    // Added to the answer's row alone; the user that is saved does not hold it.
    row["sessionToken"] = Tokens(db, call.arrival()).issue(context_.runtime, TokenPurpose::SignIn, user);
    return jsonResponse(row);
}

}  // namespace quimbly::server
