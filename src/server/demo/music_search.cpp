#include "server/demo/music_search.h"

#include <algorithm>
#include <utility>

#include "server/base/text.h"

namespace quimbly::server {
namespace {

constexpr size_t kLongestQuery = 200;
constexpr size_t kPlaylistLength = 40;

/// What stands between two ORs.
struct Alternative {
    std::vector<std::string> wanted, unwanted;
    int64_t firstYear = 0, lastYear = 9999;

    bool fits(const std::string& words, int year) const {
        const auto found = [&words](const std::string& word) {
            return words.find(word) != std::string::npos;
        };
        return year >= firstYear && year <= lastYear && std::ranges::all_of(wanted, found) &&
               std::ranges::none_of(unwanted, found);
    }
};

class Search {
public:
    explicit Search(std::string_view query) {
        bool negated = false;
        for (const std::string& term : split(query.substr(0, kLongestQuery), " ")) {
            if (term == "OR") {
                alternatives_.emplace_back();
            } else if (term == "NOT") {
                negated = true;
            } else {
                add(term, std::exchange(negated, false));
            }
        }
        std::erase_if(alternatives_,
                      [](const Alternative& one) { return one.wanted.empty() && one.firstYear == 0; });
    }

    bool finds(const std::string& words, int year = 0) const {
        return std::ranges::any_of(alternatives_,
                                   [&](const Alternative& one) { return one.fits(words, year); });
    }

private:
    void add(const std::string& term, bool negated) {
        // Every playlist here is the service's own.
        if (term.starts_with("user:")) return;
        Alternative& current = alternatives_.back();
        const auto words = split(searchWords(term.substr(term.find(':') + 1)), " ");
        if (term.starts_with("year:") && !words.empty()) {
            current.firstYear = parseNumber(words.front()).value_or(0);
            current.lastYear = parseNumber(words.back()).value_or(0);
            return;
        }
        for (const std::string& word : words)
            (negated ? current.unwanted : current.wanted).push_back(" " + word);
    }

    std::vector<Alternative> alternatives_{1};
};

template <class Item>
const Item* withId(const std::vector<Item>& items, std::string_view id) {
    const auto found = std::ranges::find(items, parseNumber(id).value_or(0), &Item::id);
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

std::string searchWords(std::string_view text) {
    std::string folded = foldCase(text);
    std::erase(folded, '\'');
    std::string words;
    for (const std::string& word : split(folded, " \",.-/!?&()")) words += " " + word;
    return words;
}

std::vector<const Track*> findTracks(std::string_view query) {
    const Search search(query);
    std::vector<const Track*> found;
    for (const Track& track : allTracks()) {
        if (search.finds(track.words, track.year)) found.push_back(&track);
    }
    return found;
}

std::vector<const Playlist*> findPlaylists(std::string_view query) {
    const Search search(query);
    std::vector<const Playlist*> found;
    for (const Playlist& playlist : allPlaylists()) {
        if (search.finds(searchWords(playlist.name))) found.push_back(&playlist);
    }
    return found;
}

std::vector<const Track*> tracksOf(const Playlist& playlist) {
    auto tracks = findTracks(playlist.query);
    tracks.resize(std::min(tracks.size(), kPlaylistLength));
    return tracks;
}

const Track* trackWith(std::string_view id) {
    return withId(allTracks(), id);
}

const Playlist* playlistWith(std::string_view id) {
    return withId(allPlaylists(), id);
}

}  // namespace quimbly::server
