/*
 * Runs one list in three modes: the stored favourites, a search prompt and the search results.
 * Drawing and row events are routed by mode_, so the mode and the rows in the list have to change
 * together. startList() ends any search and empties the list before the favourites or the prompt
 * fill it. Row events must pass a one-shot guard and the shared progress flags, except for taps on
 * the square at a snippet's right end. A newly chosen music source takes effect at once but is
 * saved on leaving.
 */
#include "social/favourites/favourites_screen.h"

#include "core/widgets/bottom_bar.h"
#include "social/favourites/full_song.h"
#include "social/widgets/list_parts.h"

namespace quimbly::social {

using namespace text;

FavouritesScreen::FavouritesScreen(Context& app, Group view)
    : Screen(app, std::move(view), scene::vesktbfavs),
      list_(app.engine, view_, {.box = dim_.contentArea(), .physics = kListPhysics}),
      field_(app, view_, visit_,
             {.stripHeight = rows_.promptH(),
              .fieldHeight = (state_.ios ? 0.36 : 0.48) * rows_.rowH(),
              .buttonWidth = 0.48 * rows_.rowH()},
             {.search =
                  [this](const std::string& query) {
                      // The mode changes first so that rows inserted from here on are drawn from
                      // the results. startList() is not needed, as search() itself drops the
                      // former search and empties the list.
                      mode_ = Mode::Results;
                      results_.search(query);
                  },
              .dismissed =
                  [this] {
                      player_.stop();
                      showFavourites();
                  },
              .dismissedByButton = [this] { rowGuard_ = true; }}) {
    // The first music service answers a search only with a token that is still good.
    app_.music.checkSpotifyToken();
    addBackdrop(backdrop_, dim_);
    list_.onRender = [this](size_t row, const Group& rowView) { draw(row, rowView); };
    list_.onRowEvent = [this](const RowEvent& event) { handle(event); };
    BottomBar(app_, view_,
              {{"images/back.png", [this] { app_.gotoScene(scene::veskopen, Effect::SlideRight, 200ms); }},
               {"images/icontbsearch.png", [this] { showPrompt(); }}});
    showFavourites();
}

void FavouritesScreen::leave() {
    // The flag is set by any choice of source, so choosing the current one again also leads to a
    // save.
    if (sourceChanged_) {
        app_.loadsave.loadFavourites().uTbSrc = state_.music.tbsrc;
        app_.loadsave.saveFavourites();
    }
    results_.abandon();
    player_.stop();
    app_.engine.timers.cancelAll();
}

// The entries are replaced while the list is empty, so no row is left that counts on the old ones.
// Row n shows favourites_[n - 1]: three favourites make four rows, the header being row 0.
void FavouritesScreen::showFavourites() {
    startList(Mode::Favourites);
    favourites_ = app_.loadsave.loadFavourites().entries;
    list_.insertRow(rows_.hdrH());
    for (size_t row = 0; row < favourites_.size(); ++row) list_.insertRow(rows_.rowH());
}

void FavouritesScreen::showPrompt() {
    player_.stop();
    startList(Mode::Prompt);
    list_.insertRow(rows_.promptH());
    list_.insertRow(rows_.promptH());
}

void FavouritesScreen::startList(Mode mode) {
    app_.getServerTime();
    // The search is abandoned before the rows go, or a late reply could insert result rows into a
    // list that now shows something else.
    results_.abandon();
    list_.deleteAllRows();
    mode_ = mode;
}

void FavouritesScreen::draw(size_t row, const Group& view) const {
    switch (mode_) {
        case Mode::Favourites:
            return row == 0 ? rows_.drawHeader(view) : rows_.drawFavourite(view, favourites_[row - 1]);
        case Mode::Prompt:
            return row == 0 ? drawSearchRow(view, {dim_.xB, rows_.promptH()}, app_.tr(tLSearch))
                            : rows_.drawInstruction(view);
        case Mode::Results: return results_.draw(row, view);
    }
}

void FavouritesScreen::handle(const RowEvent& event) {
    // A touch can miss the rows, which leaves event.row empty, so it is checked here before
    // anything below dereferences it.
    const bool tappedRow = event.kind == RowEvent::Kind::Tap && event.row;
    // The square at a snippet's right end is a button of its own, which no lock holds back.
    if (tappedRow && *event.row > 0 && event.position.x >= dim_.xB - rows_.rowH()) {
        // On a width of 320 with rows 80 high, a tap at x = 240 or beyond lands here. In the
        // prompt neither case applies, and the tap goes on as an ordinary one.
        if (mode_ == Mode::Favourites) return askForFullSong(app_, favourites_[*event.row - 1]);
        if (mode_ == Mode::Results) return results_.toggleFavourite(*event.row);
    }
    // The exchange comes first in the condition, so the guard is disarmed even by an event that
    // the progress flags would have turned away.
    if (std::exchange(rowGuard_, false) || !state_.progress.resultdone || state_.progress.resultexec) return;

    if (mode_ == Mode::Favourites) return handleInFavourites(event);
    if (mode_ == Mode::Prompt && !field_.isOpen()) return field_.open();
    if (mode_ == Mode::Results && tappedRow) results_.hear(*event.row);
}

// A swipe to the right leads home from anywhere in the list, so it is tested before the row. A tap
// on the header picks the source, and whatever else misses the snippets is dropped. Of the
// gestures on a snippet, a tap plays it and the remaining ones ask to remove it.
void FavouritesScreen::handleInFavourites(const RowEvent& event) {
    if (event.kind == RowEvent::Kind::SwipeRight) return swipeTo(app_, scene::veskopen, event.kind);
    if (event.kind == RowEvent::Kind::Tap && event.row == 0U) return chooseSource();
    if (event.row.value_or(0) == 0) return;

    const TbFavEntry& favourite = favourites_[*event.row - 1];
    if (event.kind == RowEvent::Kind::Tap) {
        player_.mark(event.row);
        player_.play(favourite, SnippetFiles::kept(favourite.id).audio);
        return;
    }
    // The id is copied into the callback because the answer comes later, and showFavourites()
    // replaces the vector that favourite refers to.
    app_.alerts.confirm(tTRemove, app_.tr(tMRemove, favourite.title), tBYesRemove,
                        visit_.guard([this, id = favourite.id] {
                            app_.snippets.removeFavourite(id);
                            showFavourites();
                        }));
}

void FavouritesScreen::chooseSource() {
    app_.playButtonSound();
    // A logo reacts when the press begins and removes the chooser, so the rest of that touch can
    // reach the list. The guard uses up that event.
    rowGuard_ = true;
    const Group chooser = view_.addGroup();
    chooser.swallowInput();
    chooser.addRect(dim_.screen(), {.fill = kWhite, .alpha = 0.95});
    chooser.addText(app_.tr(tLTBSourceSelect), {dim_.xB / 2, 0.2 * dim_.yB},
                    {.size = dim_.xB / 18, .colour = kPurple, .font = Font::Medium, .fit = 0.9 * dim_.xB});
    for (int src = 1; src <= MusicState::tbmaxsrc; ++src) {
        // The logos stand at 0.38, 0.58 and 0.78 of the height for sources 1, 2 and 3.
        const Point centre{dim_.xB / 2, (0.18 + 0.2 * src) * dim_.yB};
        addSourceLogo(chooser, src, centre, 0.6 * dim_.xB).onPressBegan([this, chooser, src](Point) {
            app_.playButtonSound();
            state_.music.tbsrc = src;
            sourceChanged_ = true;
            chooser.remove();
            showFavourites();
        });
    }
}

}  // namespace quimbly::social
