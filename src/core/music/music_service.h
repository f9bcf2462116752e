#pragma once

#include "core/music/music_source.h"
#include "engine/device/http.h"

namespace quimbly {

struct Context;

/// Requests to the music service that the user has chosen.
class MusicService {
public:
    /// The reply is null when the request failed.
    using Handler = std::function<void(const TbSource&, const Json& reply)>;

    explicit MusicService(Context& app) : app_(app) {}

    const TbSource& source() const;

    /// Asks for an access token unless the one held is good for another ten minutes.
    void checkSpotifyToken();

    /// The first page of tracks for a text that the user typed.
    void doTBSearch(std::string_view text, Handler done);
    /// `terms` and `word` are ready to stand in a query.
    void searchTracks(const std::string& terms, int64_t offset, Handler done);
    void searchPlaylists(std::string_view word, Handler done);
    /// `url` comes from a reply, so it gets the token only if it leads to the service itself.
    void fetchPlaylist(const std::string& url, Handler done);

private:
    void setSpotifyToken();
    void ask(const std::string& pathAndQuery, int64_t offset, Handler done);
    /// With the access token if the service wants one and `url` leads to it.
    HttpRequest requestTo(std::string url) const;
    void get(HttpRequest request, Handler done);

    Context& app_;
};

}  // namespace quimbly
