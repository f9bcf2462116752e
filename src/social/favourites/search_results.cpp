/*
 * Takes a search from the query to a filled list, then lets its tracks be heard, kept or removed.
 * search() locks the rows through the shared progress flags, received() stores the tracks, and the
 * rows are inserted once the first covers have been dealt with. These callbacks are bound to
 * search_, which abandon() renews to cut them off. Row numbers include the head rows, so these are
 * subtracted to reach a track.
 */
#include "social/favourites/search_results.h"

namespace quimbly::social {

using namespace text;

void SearchResults::search(const std::string& query) {
    abandon();
    list_.deleteAllRows();
    // This has to follow abandon(), which marks the progress as done and would lift the lock
    // again.
    progress_ = {.resultexec = true, .doStatus = StatusCode::SRCC};
    app_.music.doTBSearch(
        query, search_.guard([this](const TbSource& source, const Json& reply) { received(source, reply); }));
}

void SearchResults::abandon() {
    // Callbacks of the old lifetime no longer run, including the one that would have unlocked the
    // rows, so the next line unlocks them here.
    search_.renew();
    progress_ = {.resultdone = true, .doStatus = StatusCode::DEL};
}

void SearchResults::received(const TbSource& source, const Json& reply) {
    if (source.listedCount(reply) == 0) {
        progress_ = {.resultdone = true, .doStatus = StatusCode::NORS};
        return;
    }
    progress_.doStatus = StatusCode::TBDT;
    // The tracks are stored before any row exists, since draw() looks them up. Of 25 tracks the
    // first 10 covers are waited for, of 7 all of them.
    tbSearchResults_ = source.tracksFound(reply);
    // The covers of the first screenful are waited for; the others are fetched as their rows come into view.
    const std::vector<TrackEntry> first(
        tbSearchResults_.begin(),
        tbSearchResults_.begin() + static_cast<ptrdiff_t>(std::min(tbSearchResults_.size(), kRowsInView)));
    app_.snippets.downloadCovers(first, search_.guard([this] {
        // With 25 tracks this makes 27 rows, and track 0 is in row 2.
        for (size_t row = 0; row < kHeadRows + tbSearchResults_.size(); ++row) {
            list_.insertRow(row < kHeadRows ? rows_.promptH() : rows_.rowH());
        }
        progress_ = {.resultdone = true, .doStatus = StatusCode::DEL};
    }));
}

void SearchResults::draw(size_t row, const Group& view) const {
    if (row == 1) rows_.drawInstruction(view);
    if (row < kHeadRows) return;
    const TrackEntry& track = tbSearchResults_[row - kHeadRows];
    if (track.snipPic != kNone && !app_.device.files.exists(SnippetFiles::downloaded(track.id).cover))
        app_.snippets.downloadCover(track, {});
    rows_.drawResult(view, track, isFav(track));
}

void SearchResults::hear(size_t row) {
    if (row < kHeadRows) return;
    // A copy is taken because a new search can replace the vector while the audio is downloading.
    const TrackEntry track = tbSearchResults_[row - kHeadRows];
    player_.mark(row);
    withAudio(track, search_.guard([this, track](bool available) {
        // If the download failed, stop() takes away the mark that was set before it began.
        available ? player_.play(track, SnippetFiles::downloaded(track.id).audio) : player_.stop();
    }));
}

void SearchResults::toggleFavourite(size_t row) {
    if (row < kHeadRows) return;
    const TrackEntry track = tbSearchResults_[row - kHeadRows];
    // While a track is being added, further taps on its square are ignored, so it is neither added
    // twice nor removed halfway.
    if (keeping_.contains(track.id)) return;
    const std::string name = track.artist + ", " + track.title;
    app_.playButtonSound();
    if (!isFav(track)) {
        return app_.alerts.confirm(tTFav, app_.tr(tMFavAdd, name), tBOk,
                                   visit_.guard([this, track] { keep(track); }));
    }
    app_.alerts.confirm(tTRemove, app_.tr(tMFavRemove, name), tBOk, visit_.guard([this, id = track.id] {
        app_.snippets.removeFavourite(id);
        list_.redraw();
    }));
}

void SearchResults::keep(const TrackEntry& track) {
    // isFav() counts the id from now on, so the redraw shows the track as kept before anything is
    // downloaded. Once settled() erases it, the stored favourites alone decide, and a track that
    // was not added shows as such again.
    keeping_.insert(track.id);
    list_.redraw();
    const auto settled = visit_.guard([this, id = track.id](bool) {
        keeping_.erase(id);
        list_.redraw();
    });
    // The row already says that the track is kept, so that is seen through even if the screen is left.
    withAudio(track, [&app = app_, track, settled](bool) { app.snippets.addFavourite(track, settled); });
}

void SearchResults::withAudio(const TrackEntry& track, std::function<void(bool)> action) {
    // Audio that is already there runs the action at once, within this call and without a lock.
    if (app_.device.files.exists(SnippetFiles::downloaded(track.id).audio)) return action(true);
    progress_ = {.doStatus = StatusCode::TBDS};
    // The unlocking belongs to the current search: after abandon() it does nothing, so an old
    // download cannot release the lock of a newer search.
    auto unlock = search_.guard([this] { progress_ = {.resultdone = true, .doStatus = StatusCode::DEL}; });
    app_.snippets.downloadAudio(track, [unlock, action = std::move(action)](bool stored) mutable {
        unlock();
        action(stored);
    });
}

bool SearchResults::isFav(const TrackEntry& track) const {
    return keeping_.contains(track.id) || app_.state.music.tbfavs.holds(track.id, track.src);
}

}  // namespace quimbly::social
