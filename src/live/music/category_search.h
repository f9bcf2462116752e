#pragma once

#include "core/context.h"

namespace quimbly::live {

/// The chosen item of each category, counted from 1. The first item of each stands for "any".
struct Selection {
    int theme = 1;
    int period = 2;
    int genre = 2;

    friend bool operator==(Selection, Selection) = default;
};

/// Finds three snippets for a selection: from one of the service's playlists where there is a fitting kind,
/// and else by a track search at a random page. Its progress goes to the status strip.
class CategorySearch {
public:
    static constexpr size_t kResults = 3;

    /// `found` is called when the results' covers have been fetched. The codes for the strip go to `status`.
    CategorySearch(Context& app, const Lifetime& visit, PendingStatus& status,
                   std::function<void(const std::vector<TrackEntry>&)> found)
        : app_(app), visit_(visit), status_(status), found_(std::move(found)) {}

    Selection selection() const { return cSel_; }
    void select(int Selection::*category, int item);
    void go();

private:
    std::string trackTerms() const;

    void searchTracks(const std::string& terms, int64_t offset, bool mayRetry);
    void searchPlaylists(std::string_view word);
    void pickDifferentArtists(const std::vector<TrackEntry>& tracks);
    void pickInARow(const std::vector<TrackEntry>& tracks);
    void finish(std::vector<TrackEntry> results);

    Context& app_;
    const Lifetime& visit_;
    PendingStatus& status_;
    std::function<void(const std::vector<TrackEntry>&)> found_;
    Selection cSel_;
    /// The tracks of the last playlist, and for how many more searches they will do.
    std::vector<TrackEntry> trL_;
    size_t plClicksLeft_ = 0;
};

}  // namespace quimbly::live
