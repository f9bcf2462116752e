/*
 * Describes each music service in a table and reads its replies by those descriptions, so that one
 * set of functions serves both. A reply is searched with "/" paths from the table, and its items
 * become `TrackEntry` records of bounded length. Only tracks with a preview and a well-formed id
 * come through. What a service does in its own way, such as the address of a playlist's tracks, is
 * a function in its table row. The table is constant, so pointers from `tbSource` stay valid
 * throughout the run.
 */
#include "core/music/music_source.h"

#include <ranges>
#include <span>

#include "engine/device/files.h"
#include "engine/util/json.h"
#include "engine/util/strings.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

// Given to every track, as no duration is read from the replies. `playingTime` halves it, so a
// snippet is heard for 15 seconds.
constexpr int kPreviewMillis = 30'000;
/// A page of tracks or playlists holds 50 at most, or 100 for the tracks of a playlist.
constexpr size_t kMostListed = 100;

// The order matters: `tbSource` finds source n at index n - 1, so `src` must be the row's position
// counted from 1. Parts left out are empty, which adds nothing to an address, and as a path means
// the value itself. The period and genre terms match by index across the rows, so a term added or
// moved in one row must be added or moved in the other.
constexpr TbSource tbsrcT[] = {
    {
        .src = 1,
        .name = "Spotify",
        .icon = "iconspot.png",
        .apiUrl = &Settings::spotifyApiUrl,
        .sTrPre = "/v1/search?limit=50&offset=<<INDEX>>&type=track&q=",
        .sPlPre = "/v1/search?query=",
        .sPlPost = "+user%3Aspotify&offset=<<INDEX>>&limit=50&type=playlist",
        .periodTerms = {"", "+year:2016-<<YEAR>>", "+year:2010-2019", "+year:2000-2009", "+year:1990-1999",
                        "+year:1980-1989", "+year:1970-1979", "+year:1960-1969", "+year:1900-1959"},
        .genreTerms = {"", "pop", "rock", "metal", "genre:%22dance-pop%22", "blues", "soul"},
        .sDance = "+OR+club%2Fdance",
        .sBdayPop = "+NOT+artist%3Aein",
        .sBdayRock = "+NOT+artist%3Acats",
        .fields = {.tracks = "tracks/items",
                   .total = "tracks/total",
                   .artist = "artists/0/name",
                   .title = "name",
                   .preview = "preview_url",
                   .cover = "album/images/1/url",
                   .link = "external_urls/spotify",
                   .playlists = "playlists/items",
                   .playlistTracks = "tracks/items",
                   .playlistTrack = "track"},
        .needsToken = true,
        .playlistUrl = [](const Json& playlist,
                          Random&) { return boundedText(member(playlist, "href"), kLongestUrl); },
        .appUrl =
            [](const TbFavEntry& song) { return isPlainName(song.id) ? "spotify:track:" + song.id : ""; },
    },
    {
        .src = 2,
        .name = "Deezer",
        .icon = "icondeezer.png",
        .apiUrl = &Settings::deezerApiUrl,
        .sTrPre = "/search/track?order=RANKING&q=",
        .sTrPost = "&index=<<INDEX>>",
        .sPlPre = "/search/playlist?q=",
        .periodTerms = {"", "+2016", "+201", "+200", "+90s", "+80s", "+70s", "+60s", "+oldies"},
        .genreTerms = {"", "pop", "rock", "metal", "dance", "blues", "soul"},
        .fields = {.tracks = "data",
                   .total = "total",
                   .artist = "artist/name",
                   .title = "title",
                   .preview = "preview",
                   .cover = "album/cover",
                   .link = "link",
                   .playlists = "data",
                   .playlistTracks = "data"},
        .needsToken = false,
        .playlistUrl =
            [](const Json& playlist, Random& random) {
                // Keeps 25 tracks after the latest possible start. With 100 tracks the bound is
                // 75, and a list read from index 75 still has the tracks 75 to 99. With 25 or
                // fewer, or no count in the reply, the start is 0.
                const int64_t beyondOnePage = wholeNumber(member(playlist, "nb_tracks")).value_or(0) - 25;
                const int64_t start = beyondOnePage > 0 ? random.between<int64_t>(1, beyondOnePage) : 0;
                return boundedText(member(playlist, "tracklist"), kLongestUrl) +
                       "?index=" + std::to_string(start);
            },
        .appUrl =
            [](const TbFavEntry& song) {
                return isWebAddress(song.fullSongRef) ? replaceAll(song.fullSongRef, "http:", "deezer:") : "";
            },
    },
};

// Follows a path one step at a time: "album/images/1/url" takes the member `album`, its member
// `images`, element 1 of that, and its `url`. The result refers into `reply`, which has to outlive
// it.
const Json& at(const Json& reply, std::string_view path) {
    const Json* value = &reply;
    for (const std::string_view step : split(path, '/')) {
        // An empty path thus gives the value it started from, which `readTracks` relies on when
        // the list items are the tracks themselves.
        if (step.empty()) continue;
        const auto index = parseNumber(step);
        // A step that reads as a number counts as an array index, so a key made of digits cannot
        // be reached.
        value = index ? &element(*value, static_cast<size_t>(*index)) : &member(*value, step);
    }
    return *value;
}

// `trackInItem` is the path from a list item to its track: "track" where a playlist wraps each
// one, empty where the item is the track.
std::vector<TrackEntry> readTracks(const TbSource& source, const Json& list, std::string_view trackInItem) {
    std::vector<TrackEntry> tracks;
    // The limit counts items before the unusable ones are dropped, so a long list is not read
    // further to make up for them.
    for (const Json& item : elements(list) | std::views::take(kMostListed)) {
        const Json& track = at(item, trackInItem);
        // The cover and the link fall back to `kNone`, while the preview has no such fallback, so
        // that an empty one can be told below.
        const TrackEntry entry{.id = boundedId(member(track, "id")),
                               .artist = boundedText(at(track, source.fields.artist), kLongestText),
                               .title = boundedText(at(track, source.fields.title), kLongestText),
                               .snipAudio = boundedText(at(track, source.fields.preview), kLongestUrl),
                               .snipPic = boundedText(at(track, source.fields.cover), kLongestUrl, kNone),
                               .duration = kPreviewMillis,
                               .fullSongRef = boundedText(at(track, source.fields.link), kLongestUrl, kNone),
                               .src = source.src};
        // The id becomes part of file names in `SnippetFiles`, so one that fails `isId` must not
        // get into the list.
        if (!entry.snipAudio.empty() && isId(entry.id)) tracks.push_back(entry);
    }
    return tracks;
}

}  // namespace

std::vector<TrackEntry> TbSource::tracksFound(const Json& searchReply) const {
    return readTracks(*this, at(searchReply, fields.tracks), {});
}

std::vector<TrackEntry> TbSource::tracksOfPlaylist(const Json& playlistReply) const {
    return readTracks(*this, at(playlistReply, fields.playlistTracks), fields.playlistTrack);
}

size_t TbSource::listedCount(const Json& searchReply) const {
    // Counts the items as listed, also those that `tracksFound` drops: of 50 items, 10 without a
    // preview, this gives 50 and `tracksFound` at most 40.
    return std::min(elements(at(searchReply, fields.tracks)).size(), kMostListed);
}

std::optional<int64_t> TbSource::total(const Json& searchReply) const {
    return wholeNumber(at(searchReply, fields.total));
}

std::string TbSource::randomPlaylistUrl(const Json& playlistSearchReply, Random& random) const {
    const auto& listed = elements(at(playlistSearchReply, fields.playlists));
    const std::span playlists(listed.data(), std::min(listed.size(), kMostListed));
    // The empty case is settled first, as there is nothing to draw from. The address is built from
    // the reply, which is why `requestTo` compares its origin before it adds the token.
    return playlists.empty() ? "" : playlistUrl(random.oneOf(playlists), random);
}

const TbSource* tbSource(int src) {
    // 1 and 2 give the rows at index 0 and 1; 0, 3 and negative numbers give null.
    return src >= 1 && src <= std::ssize(tbsrcT) ? &tbsrcT[src - 1] : nullptr;
}

}  // namespace quimbly
