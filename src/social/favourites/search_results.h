#pragma once

#include "social/favourites/preview_player.h"
#include "social/favourites/snippet_rows.h"

namespace quimbly::social {

/// The favourites screen's list while it shows what a search has found: tracks to hear, keep and drop.
class SearchResults {
public:
    SearchResults(Context& app, const Scope& visit, ListView& list, PreviewPlayer& player)
        : app_(app), visit_(visit), list_(list), player_(player) {}

    /// Empties the list, and fills it once the results and their covers are in.
    void search(const std::string& query);
    /// The list is wanted for something else: what is under way no longer touches it.
    void abandon();

    void draw(size_t row, const Group& view) const;
    void hear(size_t row);
    void toggleFavourite(size_t row);

private:
    /// The first lies under the search field; the second holds the instruction.
    static constexpr size_t kHeadRows = 2;
    /// More than a screen shows at once.
    static constexpr size_t kRowsInView = 10;

    void received(const TbSource& source, const Json& reply);
    void keep(const TrackEntry& track);
    /// Locks the rows while the snippet has to be downloaded first.
    void withAudio(const TrackEntry& track, std::function<void(bool available)> action);
    bool isFav(const TrackEntry& track) const;

    Context& app_;
    const Scope& visit_;
    ListView& list_;
    PreviewPlayer& player_;
    Progress& progress_ = app_.state.progress;
    SnippetRows rows_{app_};
    std::vector<TrackEntry> tbSearchResults_;
    /// The ids of the tracks that are on their way into the favourites.
    std::set<std::string> keeping_;
    Lifetime search_;
};

}  // namespace quimbly::social
