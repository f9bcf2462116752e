#pragma once

#include <algorithm>

#include "core/records/people.h"
#include "engine/util/time.h"

namespace quimbly {

/// A music snippet that the user keeps.
struct TbFavEntry {
    UnixTime timeCreated = 0;
    /// The track's id at its source; always compared as text.
    std::string id;
    std::string artist, title;
    /// Carried along with a snippet, and never read.
    std::optional<int> c1id, c2id, c3id;
    std::string snipAudio = kNone;
    std::string snipPic = kNone;
    /// In milliseconds.
    int duration = 0;
    std::string fullSongRef = kNone;
    bool purchased = false;
    int src = 1;
};

/// The favourites file: a header row with the chosen source, then the favourites.
struct Favourites {
    /// 0 while none has been chosen.
    int uTbSrc = 1;
    /// Newest first.
    std::vector<TbFavEntry> entries;

    bool holds(std::string_view id, int src) const {
        return std::ranges::any_of(entries,
                                   [&](const TbFavEntry& kept) { return kept.id == id && kept.src == src; });
    }
};

}  // namespace quimbly
