#pragma once

#include "engine/widgets/scroll_row.h"
#include "live/music/snippet_player.h"

namespace quimbly::live {

/// The snippets to choose from: three slots for a search's results, the last of them a surprise, and then the
/// user's favourites.
class ResultsRow {
public:
    /// It may destroy the row.
    using Handler = std::function<void(TbFavEntry, SnippetPlayer::Origin)>;

    ResultsRow(Context& app, const Group& parent, Box box, Handler chosen);

    void showResults(const std::vector<TrackEntry>& results);

private:
    void choose(size_t slot);
    void drawResults() const;
    void drawFavouritesInView();
    void drawSlot(const Group& layer, size_t slot, std::string_view artist, std::string_view title,
                  const std::optional<File>& cover) const;
    Point centreOf(size_t slot) const {
        return {(static_cast<double>(slot) + 0.5) * slot_.width, slot_.height / 2};
    }

    Context& app_;
    Handler chosen_;
    const Size slot_;
    const std::vector<TbFavEntry> favourites_ = app_.state.music.tbfavs.entries;
    std::vector<TrackEntry> resL_;
    ScrollRow row_;
    Group results_ = row_.content().addGroup();
    size_t favouritesDrawn_ = 0;
    Lifetime lifetime_;
};

}  // namespace quimbly::live
