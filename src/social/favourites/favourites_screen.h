#pragma once

#include "core/screen.h"
#include "social/favourites/search_results.h"
#include "social/widgets/search_field.h"

namespace quimbly::social {

/// The user's favourite snippets, the choice of music source, and the search for more.
class FavouritesScreen : public Screen {
public:
    FavouritesScreen(Context& app, Group view);

private:
    enum class Mode { Favourites, Prompt, Results };

    void poll() override { app_.status.showPending(); }
    void leave() override;

    void showFavourites();
    void showPrompt();
    void startList(Mode mode);
    void draw(size_t row, const Group& view) const;
    void handle(const RowEvent& event);
    void handleInFavourites(const RowEvent& event);
    void chooseSource();

    SnippetRows rows_{app_};
    Group backdrop_ = view_.addGroup();
    ListView list_;
    PreviewPlayer player_{app_.device.audio, visit_, list_};
    SearchResults results_{app_, visit_, list_, player_};
    SearchField field_;
    Mode mode_ = Mode::Favourites;
    /// What the rows after the header show.
    std::vector<TbFavEntry> favourites_;
    /// While armed, the next row event only disarms it.
    bool rowGuard_ = false;
    bool sourceChanged_ = false;
};

}  // namespace quimbly::social
