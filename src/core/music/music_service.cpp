/*
 * Sends searches and playlist requests to the chosen music service, and passes each handler the
 * source that was asked with the parsed reply. A search builds its query from the source's address
 * parts, `ask` fills in the page offset, `requestTo` adds the headers and `get` sends it. The
 * access token lives in the app's music state, where `setSpotifyToken` puts it and `requestTo`
 * reads it. No request here waits for the token, so `checkSpotifyToken` has to run, and its answer
 * arrive, ahead of the first search that needs it.
 */
#include "core/music/music_service.h"

#include <sodium.h>
#include <spdlog/spdlog.h>

#include "core/context.h"
#include "core/names.h"
#include "engine/util/json.h"
#include "engine/util/strings.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

// In seconds, taken off a token's lifetime so that it is replaced before it runs out.
constexpr UnixTime kRenewalMargin = 600;
/// A page of tracks or playlists, with their albums and artists, comes to some hundred kilobytes.
constexpr size_t kLongestReply = 4 << 20;

std::string base64(std::string_view bytes) {
    // The length that sodium gives counts a closing zero: three bytes need four characters and the
    // zero, so five. The return below builds its string from a `char*`, which stops at that zero
    // and so leaves it out.
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    return sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size(), sodium_base64_VARIANT_ORIGINAL);
}

}  // namespace

const TbSource& MusicService::source() const {
    // `tbsrc` must be the number of a source in the table, as `tbSource` gives null for others and
    // the result is dereferenced unchecked.
    return *tbSource(app_.state.music.tbsrc);
}

void MusicService::checkSpotifyToken() {
    // The field holds the time from which a new token is due, not the time when the last one came.
    if (app_.state.music.accessTokenSPRefreshed < app_.device.clock.secondsSince1970()) setSpotifyToken();
}

void MusicService::setSpotifyToken() {
    const Settings& settings = app_.settings;
    app_.engine.network.request(
        {.method = "POST",
         .url = settings.spotifyAccountsUrl + "/api/token",
         .headers = {{"Authorization", "Basic " + base64(settings.clientIdSP + ":" + settings.secretKeySP)},
                     {"Content-Type", "application/x-www-form-urlencoded"}},
         .body = "grant_type=client_credentials",
         .maxReplyBytes = kLongestReply},
        [this](const HttpResponse& response) {
            const Json reply = parseJson(response.body);
            const std::string token = boundedText(member(reply, "access_token"), kLongestUrl);
            const auto lifetime = wholeNumber(member(reply, "expires_in"));
            // A failed request ends here too, as its body gives no token. The old token and its
            // time stay as they were, so the next check asks again.
            if (token.empty() || !lifetime) return spdlog::warn("SP token error!");
            app_.state.music.accessTokenSP = token;
            // A token that comes at 1000 and lasts 3600 seconds is due for renewal at 1000 + 3600
            // - 600 = 4000.
            app_.state.music.accessTokenSPRefreshed =
                app_.device.clock.secondsSince1970() + *lifetime - kRenewalMargin;
        });
}

void MusicService::doTBSearch(std::string_view text, Handler done) {
    // The encoding also turns "<" and ">" into percent codes, so a typed "<<INDEX>>" is not taken
    // for the placeholder that `ask` replaces.
    ask(std::string(source().sTrPre) + strUrlEncode(text), 0, std::move(done));
}

void MusicService::searchTracks(const std::string& terms, int64_t offset, Handler done) {
    // The terms go in unencoded, as they may hold "+" and percent codes that already have their
    // meaning in a query.
    ask(fmt::format("{}{}{}", source().sTrPre, terms, source().sTrPost), offset, std::move(done));
}

void MusicService::searchPlaylists(std::string_view word, Handler done) {
    ask(fmt::format("{}{}{}", source().sPlPre, word, source().sPlPost), 0, std::move(done));
}

void MusicService::fetchPlaylist(const std::string& url, Handler done) {
    get(requestTo(url), std::move(done));
}

// The placeholder is replaced wherever it stands, since one source has it before the query and the
// other after. An address without one, such as Deezer's playlist search, ignores `offset`.
void MusicService::ask(const std::string& pathAndQuery, int64_t offset, Handler done) {
    get(requestTo(app_.settings.*source().apiUrl +
                  replaceAll(pathAndQuery, "<<INDEX>>", std::to_string(offset))),
        std::move(done));
}

HttpRequest MusicService::requestTo(std::string url) const {
    HttpRequest request{.url = std::move(url)};
    if (source().needsToken && sameOrigin(request.url, app_.settings.*source().apiUrl)) {
        request.headers = {{"Authorization", "Bearer " + app_.state.music.accessTokenSP},
                           {"Content-Type", "application/json"},
                           {"Accept", "application/json"}};
    }
    return request;
}

void MusicService::get(HttpRequest request, Handler done) {
    request.maxReplyBytes = kLongestReply;
    // The source is looked up now and not when the reply comes, as the user may have switched
    // services meanwhile and the reply must be read with the fields of the one that was asked. The
    // reference stays good because it leads into a constant table.
    app_.engine.network.request(std::move(request),
                                [&asked = source(), done = std::move(done)](const HttpResponse& response) {
                                    done(asked, response.ok() ? parseJson(response.body) : Json());
                                });
}

}  // namespace quimbly
