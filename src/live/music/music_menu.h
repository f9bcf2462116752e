#pragma once

#include <list>

#include "live/menus/menus.h"
#include "live/music/category_row.h"
#include "live/music/results_row.h"

namespace quimbly::live {

/// The Vidavedoz menu: three categories, Go, and the snippets to choose from. The selection lasts for the
/// visit; the rows are made anew whenever the menu opens.
class MusicMenu {
public:
    MusicMenu(Vesk& vesk, Menus& menus, SnippetPlayer& player);

private:
    void doVidavedoz(const Group& contents);
    void choose(const TbFavEntry& snippet, SnippetPlayer::Origin origin);

    Vesk& vesk_;
    Menus& menus_;
    SnippetPlayer& player_;
    CategorySearch search_;
    Text caption_;
    std::list<CategoryRow> categories_;
    std::optional<ResultsRow> results_;
    /// Of the choice whose preview is being downloaded; a newer one takes over.
    Lifetime choice_;
};

}  // namespace quimbly::live
