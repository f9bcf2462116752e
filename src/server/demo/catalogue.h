#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quimbly::server {

struct Track {
    int id = 0;
    std::string artist;
    std::string title;
    int year = 0;
    int cover = 0;  ///< the number of its picture; 0 for none
    int tune = 0;   ///< the number of its preview; 0 for none
    /// What a search can find it by, in lower case, each word after a blank.
    std::string words;
};

struct Playlist {
    int id = 0;
    std::string_view name;
    std::string_view query;  ///< the search that fills it
};

/// Made-up music: four artists for every genre, each with a song for every theme in every period. Those
/// four stand side by side and at most one lacks a preview, so any five neighbours hold three artists to
/// play.
const std::vector<Track>& allTracks();

const std::vector<Playlist>& allPlaylists();

}  // namespace quimbly::server
