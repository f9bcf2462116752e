/*
 * Lets a user choose a new password through a mailed link. A request for a mail passes the limits
 * by sender and by mailbox, then a token is issued and the mail put in the outbox. Opening the
 * link shows a form that carries the token along; sending it checks the token in one transaction,
 * hashes the password, and saves the hash in a second. A timer sweeps old mails out of the outbox
 * meanwhile.
 */
#include "server/cloud/password_reset.h"

#include <fmt/chrono.h>

#include "server/base/disk.h"
#include "server/base/page.h"
#include "server/base/secrets.h"
#include "server/base/sender.h"
#include "server/base/text.h"
#include "server/base/url.h"
#include "server/cloud/tokens.h"

namespace quimbly::server {
namespace {

/// The phone's password field takes no more, so a longer password could never be typed there.
constexpr size_t kLongestPassword = 35;

constexpr std::chrono::hours kMailSpan(1);
constexpr size_t kRequestsPerSender = 10;
constexpr size_t kMailsPerMailbox = 3;
/// How often the outbox is looked through for mails whose links no longer work.
constexpr std::chrono::minutes kSweepPace(10);

// The hour named in this text is fixed, so it has to be kept in step with `kResetLinkLifetime`.
// The zone is fixed too, as the date comes from `gmtime`.
constexpr std::string_view kMail = R"(From: Quimbly <no-reply@quimbly.invalid>
To: {email}
Date: {date:%a, %d %b %Y %T} +0000
Subject: A new password for Quimbly
Content-Type: text/plain; charset=utf-8

Somebody asked for a new password for your Quimbly account, {username}.
You can choose one here, once, within the next hour:

{url}/reset?token={token}

If that was not you, ignore this mail and your password stays as it is.
)";

// The relative `action` resolves against the address of the page, so the form goes back to
// `/reset` under whatever path the public URL has.
constexpr std::string_view kForm = R"html(<form method="post" action="reset">
<input type="hidden" name="token" value="{token}">
<label>For {username}
<input type="password" name="password" maxlength="{limit}" autocomplete="new-password" required autofocus></label>
<button>Change password</button>
</form>)html";

// Refuses with a page instead of a JSON error, since it is a browser that shows it. The form and
// both steps of `setPassword` look the token up here, so a dead link gets the same answer from
// each.
User holderOf(Database& db, const Exchange& call, std::string_view token) {
    auto user = Tokens(db, call.arrival()).holder(TokenPurpose::PasswordReset, token);
    if (!user) {
        throw Refusal{pageResponse("This link no longer works", "<p>Ask for a new one in the app.</p>", 404)};
    }
    return std::move(*user);
}

Response showForm(Database& db, const Exchange& call) {
    const std::string_view token = call.query("token");
    const User user = holderOf(db, call, token);
    return pageResponse(
        "Choose a new password",
        fmt::format(kForm, fmt::arg("token", escapeHtml(token)), fmt::arg("limit", kLongestPassword),
                    fmt::arg("username", escapeHtml(user.username))));
}

}  // namespace

PasswordReset::PasswordReset(CloudApi& api, Passwords& passwords, LoginLimits& limits,
                             std::filesystem::path outbox)
    : context_(api.context()),
      passwords_(passwords),
      limits_(limits),
      outbox_(std::move(outbox), kResetLinkLifetime),
      requestsPerSender_(kMailSpan),
      mailsPerMailbox_(kMailSpan) {
    api.open("POST", "/requestPasswordReset", [this](const Call& call) { requestMail(call); });
    // Added to the router itself and not through `api`, because a browser that follows the link
    // sends none of the cloud database's keys.
    context_.router.add("GET", "/reset", [this](const Call& call) {
        context_.store.answer(call, [call](Database& db) { return showForm(db, *call); });
    });
    context_.router.add("POST", "/reset", [this](const Call& call) { setPassword(call); });
    // Before anything is served, so not yet on the disk worker.
    outbox_.sweep(context_.runtime.now());
    sweepLater();
}

void PasswordReset::sweepLater() {
    context_.runtime.after(kSweepPace, [this] {
        const auto sweep = [this, now = context_.runtime.now()](Database&) {
            outbox_.sweep(now);
            return true;
        };
        // The next wait starts only when this sweep is done, so two never overlap, and the result
        // is ignored so that an empty one does not end the chain.
        context_.store.later(sweep, [this](std::optional<bool>) { sweepLater(); });
    });
}

void PasswordReset::requestMail(const Call& call) {
    const std::string sender = senderOf(*call);
    if (requestsPerSender_.count(sender, call->arrival()) >= kRequestsPerSender) {
        refuse(CloudError::TooManyRequests, "Too many requests.");
    }
    // Counted before the body is read, so a malformed body or an unknown address uses up one of
    // the sender's ten as well. A request refused above is not added.
    requestsPerSender_.add(sender, call->arrival());
    const std::string email = textOf(cloudBodyOf(*call), "email");
    const std::string mailbox = foldCase(email);
    // Past the limit the reply is the same `{}` as for a mail that was posted. Unknown addresses
    // are counted too, so the fourth request for one within the hour gets `{}` and not
    // EmailUnknown.
    if (mailsPerMailbox_.count(mailbox, call->arrival()) >= kMailsPerMailbox)
        return call->answer({.body = "{}"});
    mailsPerMailbox_.add(mailbox, call->arrival());
    context_.store.answer(call, [this, call, email](Database& db) { return mailLink(db, *call, email); });
}

Response PasswordReset::mailLink(Database& db, const Exchange& call, const std::string& email) const {
    const auto user = Users(db).withEmail(email);
    if (!user) refuse(CloudError::EmailUnknown, "No user has this email address.");

    const std::string token =
        Tokens(db, call.arrival()).issue(context_.runtime, TokenPurpose::PasswordReset, *user);
    const std::tm date = fmt::gmtime(unixSeconds(call.arrival()));
    // The random part keeps apart the names of two mails written in the same second. The mail goes
    // to the address as the account has it, not as the request spelled it.
    outbox_.post(call.arrival(), randomHex(context_.runtime, 8),
                 fmt::format(kMail, fmt::arg("email", user->email), fmt::arg("date", date),
                             fmt::arg("username", user->username), fmt::arg("url", context_.publicUrl),
                             fmt::arg("token", token)));
    return {.body = "{}"};
}

void PasswordReset::setPassword(const Call& call) {
    const Fields form = parseForm(call->body());
    const std::string token(valueOf(form, "token"));
    const std::string password(valueOf(form, "password"));
    // The length is in bytes: 18 letters of two bytes each make 36 and are turned down.
    if (password.empty() || password.size() > kLongestPassword) {
        return call->answer(
            pageResponse("That password does not fit", "<p>Go back and choose another length.</p>", 400));
    }

    // The link is checked before the costly hash, and again where it is used up.
    const auto holder = [call, token](Database& db) { return holderOf(db, *call, token); };
    context_.store.transact(call, holder, [this, call, holder, password](const User&) {
        passwords_.hash(call, password, [this, call, holder](const std::string& hash) {
            const auto change = [call, holder, hash](Database& db) {
                // Read anew, since another request may have used the link or changed the user
                // while the hash was being made.
                User user = holder(db);
                user.passwordHash = hash;
                Users(db).save(user);
                // In the same transaction as the new hash, so that the password does not change
                // while its link goes on working.
                Tokens(db, call->arrival()).endAllOf(user);
                return user.id;
            };
            context_.store.transact(call, change, [this, call](const std::string& userId) {
                // Only once the change has gone through. Earlier wrong guesses then do not hold up
                // a login with the new password, though the sender's own count stays.
                limits_.forgive(userId);
                call->answer(pageResponse("Your password is changed", "<p>You can sign in with it now.</p>"));
            });
        });
    });
}

}  // namespace quimbly::server
