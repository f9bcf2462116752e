/*
 * Logs a person in at the graph server, keeps the token in the credential store and sends it along
 * with graph requests. `login` fetches the people and shows them as buttons; the one chosen goes
 * to `fetchToken`, which stores the token before it reports success. The object holds no token
 * itself: `request` reads the store anew each time, so a logout takes effect with the next call.
 */
#include "clients/social_client.h"

#include "engine/util/json.h"
#include "engine/util/json_rows.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

constexpr const char* kCredential = "social-token";
constexpr int kBadToken = 190;
/// The graph answers with one page at most, of a few thousand people at some hundred bytes each.
constexpr size_t kLongestReply = 2 << 20;
/// The people whom the sheet offers: as many as one can look through. Each is an id and a name.
constexpr size_t kMostOffered = 30;
// An allowance, not a check on each person: 30 people at 1 KiB make 30720 bytes, and what follows
// in the list is not read.
constexpr size_t kLongestPerson = 1 << 10;

}  // namespace

// Gives nothing if the store has no entry or one without a token. The expiry is handed on without
// being compared with the clock, so a caller who cares must look at `expires`.
std::optional<AccessToken> SocialClient::cachedToken() const {
    const Json stored = parseJson(engine_.device.credentials.read(kCredential).value_or(""));
    AccessToken cached{textOr(member(stored, "token")), wholeNumber(member(stored, "expires")).value_or(0),
                       textOr(member(stored, "userId"))};
    if (cached.token.empty()) return std::nullopt;
    for (const Json& granted : elements(member(stored, "permissions")))
        cached.permissions.push_back(textOr(granted));
    return cached;
}

void SocialClient::login(Alert sheet, std::function<void(Login)> done) {
    // Mutable because the people's names are put into the captured sheet.
    auto offer = [this, sheet = std::move(sheet),
                  done = std::move(done)](const HttpResponse& response) mutable {
        std::vector<std::string> ids, names;
        // Only the start is read, one by one, so that a list of any length costs no more than those offered.
        const std::string_view start =
            std::string_view(response.body).substr(0, kMostOffered * kLongestPerson);
        readJsonRows(start, {.rowsKey = "data", .row = [&](const Json& person) {
                                 // Short entries can fit more than 30 people into the part that is
                                 // read; the rest are passed over. Ids and names are added in
                                 // pairs, so an index means the same person in both.
                                 if (ids.size() == kMostOffered) return;
                                 ids.push_back(boundedId(member(person, "id")));
                                 names.push_back(boundedText(member(person, "name"), kLongestText));
                             }});
        // No sheet is shown without people to choose from, whether the request failed or the list
        // was empty.
        if (ids.empty()) return done(Login::Failed);

        sheet.buttons.insert(sheet.buttons.begin(), names.begin(), names.end());
        // The handler gets its own copies of `ids` and `done`, because the answer comes after this
        // function's locals are gone.
        engine_.device.dialogs.show(sheet, [this, ids, done](size_t button) {
            // Buttons count from 1 and the people come first. With three people, button 2 is
            // `ids[1]`, and button 4 is the first of the sheet's own, which cancels.
            button <= ids.size() ? fetchToken(ids[button - 1], done) : done(Login::Cancelled);
        });
    };
    engine_.network.request({.url = settings_.graphUrl + "/login/people", .maxReplyBytes = kLongestReply},
                            std::move(offer));
}

void SocialClient::requestPermissions(std::vector<std::string> permissions) {
    // Without a login there is nothing to attach permissions to, and the call does nothing.
    // Otherwise the new list replaces the old one.
    if (auto token = cachedToken()) {
        token->permissions = std::move(permissions);
        cache(*token);
    }
}

void SocialClient::logout() {
    engine_.device.credentials.remove(kCredential);
}

void SocialClient::request(const std::string& path, const std::string& fields,
                           std::function<void(const Json&)> done) {
    // Fields and token are escaped here, but `path` is used as it stands, so that it can have
    // several segments; the caller escapes what needs it. With no token stored, the request still
    // goes out with an empty one.
    const std::string query = "?fields=" + percentEncode(fields) +
                              "&access_token=" + percentEncode(cachedToken().value_or(AccessToken()).token);
    engine_.network.request({.url = settings_.graphUrl + "/" + path + query, .maxReplyBytes = kLongestReply},
                            [this, done = std::move(done)](const HttpResponse& response) {
                                const Json reply = parseJson(response.body);
                                const Json& error = member(reply, "error");
                                // Looked for whatever the status is. Once the token is dropped,
                                // `cachedToken` gives nothing until the next login.
                                if (wholeNumber(member(error, "code")) == kBadToken) logout();
                                // A reply that carries an error counts as failed even under a good
                                // status.
                                done(response.ok() && error.is_null() ? reply : Json());
                            });
}

std::string SocialClient::pictureUrl(const std::string& id) const {
    return settings_.graphUrl + "/" + percentEncode(id) + "/picture";
}

void SocialClient::fetchToken(const std::string& personId, std::function<void(Login)> done) {
    engine_.network.request({.method = "POST",
                             .url = settings_.graphUrl + "/login/token",
                             .headers = {{"Content-Type", "application/json"}},
                             .body = writeJson({{"id", personId}}),
                             .maxReplyBytes = kLongestReply},
                            [this, done = std::move(done)](const HttpResponse& response) {
                                const Json reply = parseJson(response.body);
                                const std::string token =
                                    boundedText(member(reply, "access_token"), kLongestUrl);
                                if (token.empty()) return done(Login::Failed);
                                const int64_t lifetime = wholeNumber(member(reply, "expires_in")).value_or(0);
                                // The reply gives a duration, the store keeps a moment: 3600 s
                                // received at 1700000000 becomes 1700003600. Without a duration
                                // the token is stored as expiring now. The permissions start out
                                // empty, so a new login forgets those granted before.
                                cache({token, engine_.device.clock.secondsSince1970() + lifetime,
                                       boundedId(member(reply, "user_id"))});
                                done(Login::Granted);
                            });
}

// Overwrites the whole entry. The keys must stay the same as those that `cachedToken` reads.
void SocialClient::cache(const AccessToken& token) {
    engine_.device.credentials.write(kCredential, writeJson({{"token", token.token},
                                                             {"expires", token.expires},
                                                             {"userId", token.userId},
                                                             {"permissions", token.permissions}}));
}

}  // namespace quimbly
