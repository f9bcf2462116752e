#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/demo/catalogue.h"

namespace quimbly::server {

/// The words of a text as a search compares them: in lower case, each after a blank.
std::string searchWords(std::string_view text);

/// Every word of the query must begin a word of the track. Also understands `OR`, `NOT`, `year:FROM-TO` and
/// field names such as `genre:`.
std::vector<const Track*> findTracks(std::string_view query);

std::vector<const Playlist*> findPlaylists(std::string_view query);
std::vector<const Track*> tracksOf(const Playlist& playlist);

/// Null for an unknown id.
const Track* trackWith(std::string_view id);
const Playlist* playlistWith(std::string_view id);

}  // namespace quimbly::server
