#pragma once

#include <array>

#include "clients/settings.h"
#include "core/records/favourites.h"
#include "engine/util/json_fwd.h"
#include "engine/util/random.h"

namespace quimbly {

/// A search result has the fields of the favourite that it may become.
using TrackEntry = TbFavEntry;

/// One music service: everything in which the two differ. In the address parts "<<INDEX>>" stands for the
/// offset of the page.
struct TbSource {
    /// Where a reply keeps what the app reads, as keys and indexes separated by "/".
    struct ReplyFields {
        std::string_view tracks, total;
        std::string_view artist, title, preview, cover, link;
        std::string_view playlists, playlistTracks, playlistTrack;
    };

    int src;
    std::string_view name;
    std::string_view icon;
    std::string Settings::*apiUrl;

    /// Around the query of a track search, and of a playlist search.
    std::string_view sTrPre, sTrPost, sPlPre, sPlPost;
    /// The search terms of the period and genre categories.
    std::array<std::string_view, 9> periodTerms;
    std::array<std::string_view, 7> genreTerms;
    /// A second term to try for the dance genre; and additions that keep two birthday searches on topic.
    std::string_view sDance, sBdayPop, sBdayRock;

    ReplyFields fields;
    /// Whether the service answers only requests that carry the app's access token.
    bool needsToken;
    /// The address of some of a playlist's tracks.
    std::string (*playlistUrl)(const Json& playlist, Random& random);
    /// The address that opens a song in the service's own app; empty when the song gives no safe one.
    std::string (*appUrl)(const TbFavEntry& song);

    // Both leave out the tracks that have no preview.
    std::vector<TrackEntry> tracksFound(const Json& searchReply) const;
    std::vector<TrackEntry> tracksOfPlaylist(const Json& playlistReply) const;

    size_t listedCount(const Json& searchReply) const;
    std::optional<int64_t> total(const Json& searchReply) const;
    /// Of a playlist drawn from the reply; empty when it lists none.
    std::string randomPlaylistUrl(const Json& playlistSearchReply, Random& random) const;
};

/// Null for a source that the app does not offer.
const TbSource* tbSource(int src);

}  // namespace quimbly
