#include "server/demo/music_services.h"

#include <algorithm>
#include <optional>

#include <fmt/core.h>

#include "server/base/json.h"
#include "server/base/page.h"
#include "server/base/secrets.h"
#include "server/base/text.h"
#include "server/base/url.h"
#include "server/demo/music_search.h"

namespace quimbly::server {
namespace {

constexpr std::chrono::seconds kTokenLifetime = std::chrono::hours(1);

/// The addresses of a track's page, preview and cover; null for one that it lacks.
struct Links {
    Links(const std::string& base, const Track& track)
        : song(fmt::format("{}/music/track/{}", base, track.id)) {
        if (track.tune) preview = fmt::format("{}/demo/tunes/{}.mp3", base, track.tune);
        if (track.cover) cover = fmt::format("{}/demo/covers/{}.jpg", base, track.cover);
    }

    Json song, preview, cover;
};

/// One page of results. Phones ask for a random offset and give up on a page with too few artists, so a page
/// that would start among the last five results starts five from the end.
template <class Item, class Describe>
Json pageOf(const std::vector<const Item*>& items, std::string_view offset, int64_t limit,
            Describe describe) {
    const int64_t total = std::ssize(items);
    int64_t start = std::min(parseNumber(offset).value_or(0), total);
    if (start < total) start = std::min(start, std::max<int64_t>(total - 5, 0));
    Json page = Json::array();
    for (int64_t i = start; i < std::min(total, start + limit); ++i) page.push_back(describe(*items[i]));
    return page;
}

class SpotifyFormat {
public:
    explicit SpotifyFormat(const Context& context)
        : base_(context.publicUrl),
          credentials_("Basic " + toBase64(context.keys.clientIdSP + ":" + context.keys.secretKeySP)),
          tokens_(context.keys.signingKey, "music") {}

    Response token(const Exchange& call) const {
        if (!sameSecret(call.header("authorization"), credentials_))
            return errorResponse(400, "invalid_client");
        if (valueOf(parseForm(call.body()), "grant_type") != "client_credentials") {
            return errorResponse(400, "unsupported_grant_type");
        }
        return jsonResponse({{"access_token", tokens_.issue("app", call.arrival() + kTokenLifetime)},
                             {"token_type", "Bearer"},
                             {"expires_in", kTokenLifetime.count()}});
    }

    Response search(const Exchange& call) const {
        if (auto refusal = refusalWithoutToken(call)) return std::move(*refusal);
        const std::string_view query = call.query(call.query("q").empty() ? "query" : "q");
        const int64_t limit = std::min<int64_t>(parseNumber(call.query("limit")).value_or(20), 50);
        const auto listing = [&](const auto& found) {
            const auto describe = [this](const auto& item) { return this->describe(item); };
            return Json{{"items", pageOf(found, call.query("offset"), limit, describe)},
                        {"total", found.size()}};
        };
        if (call.query("type") == "track") return jsonResponse({{"tracks", listing(findTracks(query))}});
        if (call.query("type") == "playlist")
            return jsonResponse({{"playlists", listing(findPlaylists(query))}});
        return error(400, "Bad search type field");
    }

    Response playlist(const Exchange& call) const {
        if (auto refusal = refusalWithoutToken(call)) return std::move(*refusal);
        const Playlist* playlist = playlistWith(call.path("id"));
        if (!playlist) return error(404, "Not found");
        Json items = Json::array();
        for (const Track* track : tracksOf(*playlist)) items.push_back({{"track", describe(*track)}});
        return jsonResponse(
            {{"name", playlist->name}, {"tracks", {{"items", items}, {"total", items.size()}}}});
    }

private:
    static Response error(int status, std::string_view text) {
        return jsonResponse({{"error", {{"status", status}, {"message", text}}}}, status);
    }

    /// The service answers nothing without the token that its accounts host gave the app.
    std::optional<Response> refusalWithoutToken(const Exchange& call) const {
        constexpr std::string_view kScheme = "Bearer ";
        const std::string_view bearer = call.header("authorization");
        if (bearer.empty()) return error(401, "No token provided");
        if (!bearer.starts_with(kScheme) ||
            !tokens_.subjectOf(bearer.substr(kScheme.size()), call.arrival())) {
            return error(401, "Invalid access token");
        }
        return std::nullopt;
    }

    Json describe(const Track& track) const {
        const Links links(base_, track);
        // The service lists a cover in three sizes.
        const Json images(track.cover ? 3 : 0, Json{{"url", links.cover}});
        return {{"id", fmt::format("demo{:018}", track.id)},
                {"name", track.title},
                {"artists", Json::array({Json{{"name", track.artist}}})},
                {"album", {{"images", images}}},
                {"preview_url", links.preview},
                {"external_urls", {{"spotify", links.song}}}};
    }

    Json describe(const Playlist& playlist) const {
        return {{"name", playlist.name},
                {"href", fmt::format("{}{}/v1/playlists/{}", base_, kSpotifyApiPath, playlist.id)}};
    }

    std::string base_;
    std::string credentials_;
    TokenSigner tokens_;
};

class DeezerFormat {
public:
    explicit DeezerFormat(const Context& context) : base_(context.publicUrl) {}

    Response searchTracks(const Exchange& call) const { return listing(call, findTracks(call.query("q"))); }
    Response searchPlaylists(const Exchange& call) const {
        return listing(call, findPlaylists(call.query("q")));
    }

    Response playlist(const Exchange& call) const {
        if (const Playlist* playlist = playlistWith(call.path("id")))
            return listing(call, tracksOf(*playlist));
        return jsonResponse({{"error", {{"type", "DataException"}, {"message", "no data"}, {"code", 800}}}});
    }

private:
    static constexpr int64_t kPageSize = 25;

    template <class Item>
    Response listing(const Exchange& call, const std::vector<const Item*>& found) const {
        const auto page = pageOf(found, call.query("index"), kPageSize,
                                 [this](const Item& item) { return describe(item); });
        return jsonResponse({{"data", page}, {"total", found.size()}});
    }

    Json describe(const Track& track) const {
        const Links links(base_, track);
        Json item = {{"id", track.id},
                     {"title", track.title},
                     {"artist", {{"name", track.artist}}},
                     {"album", {{"title", track.title}}},
                     {"link", links.song}};
        if (track.tune) item["preview"] = links.preview;
        if (track.cover) item["album"]["cover"] = links.cover;
        return item;
    }

    Json describe(const Playlist& playlist) const {
        return {{"id", playlist.id},
                {"title", playlist.name},
                {"nb_tracks", tracksOf(playlist).size()},
                {"tracklist", fmt::format("{}{}/playlist/{}/tracks", base_, kDeezerApiPath, playlist.id)}};
    }

    std::string base_;
};

/// Where a full-song link leads.
Response songPage(const Exchange& call) {
    const Track* track = trackWith(call.path("id"));
    if (!track) return errorResponse(404, "not found");
    std::string content = fmt::format("<p>{}, {}</p>", escapeHtml(track->artist), track->year);
    if (track->tune)
        content += fmt::format(R"(<audio controls src="../../demo/tunes/{}.mp3"></audio>)", track->tune);
    return pageResponse(track->title, content);
}

template <class Format>
Router::Handler answerWith(const Context& context, Response (Format::*respond)(const Exchange&) const) {
    return [format = Format(context), respond](const Call& call) { call->answer((format.*respond)(*call)); };
}

}  // namespace

void addMusicServices(Context& context) {
    Router& router = context.router;
    router.add("POST", kSpotifyAccountsPath + "/api/token", answerWith(context, &SpotifyFormat::token));
    router.add("GET", kSpotifyApiPath + "/v1/search", answerWith(context, &SpotifyFormat::search));
    router.add("GET", kSpotifyApiPath + "/v1/playlists/:id", answerWith(context, &SpotifyFormat::playlist));
    router.add("GET", kDeezerApiPath + "/search/track", answerWith(context, &DeezerFormat::searchTracks));
    router.add("GET", kDeezerApiPath + "/search/playlist",
               answerWith(context, &DeezerFormat::searchPlaylists));
    router.add("GET", kDeezerApiPath + "/playlist/:id/tracks", answerWith(context, &DeezerFormat::playlist));
    router.add("GET", "/music/track/:id", [](const Call& call) { call->answer(songPage(*call)); });
}

}  // namespace quimbly::server
