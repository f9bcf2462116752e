/*
 * Downloads previews and covers, and turns downloaded snippets into favourites and back. Each
 * single download gets a number, under which `downloading_` keeps the function that hangs it up
 * until the download ends or is stopped. Callers receive a callback that looks the number up
 * again, and `clearDownloads` stops all that remain. For a favourite the files are put in place
 * before the entry is listed, and on removal the entry goes before the files, so that the saved
 * list does not name files already deleted.
 */
#include "core/music/snippets.h"

#include <spdlog/spdlog.h>

#include "core/context.h"

namespace quimbly {
namespace {

/// A preview of half a minute, or its cover, is well under a megabyte.
constexpr size_t kLargestFile = 4 << 20;

}  // namespace

void addCover(const Group& parent, const File& cover, Point centre, double side) {
    // Added before the cover so that it lies beneath it.
    const Image standIn = parent.addImage("images/tb/defpic.png", centre, square(side));
    parent.addImage(cover, centre, square(side), [standIn] { standIn.remove(); });
}

Callback Snippets::downloadAudio(const TrackEntry& track, std::function<void(bool)> done) {
    return download(track.snipAudio, SnippetFiles::downloaded(track.id).audio,
                    [this, done = std::move(done)](bool stored) {
                        // Set by the first stored preview and left set by later failures.
                        app_.state.music.newTBDownloaded |= stored;
                        if (!stored) spdlog::warn("ERROR IN DOWNLOADING TRACK");
                        done(stored);
                    });
}

Callback Snippets::downloadCover(const TrackEntry& track, std::function<void(bool)> done) {
    const int id = ++lastDownload_;
    downloading_[id] =
        app_.pictureDownloads.fetch(track.snipPic, SnippetFiles::downloaded(track.id).cover, kLargestFile,
                                    [this, id, done = std::move(done)](Fetched fetched) {
                                        // The entry goes before `done` runs, so a hang-up called
                                        // from within `done` finds nothing to stop.
                                        downloading_.erase(id);
                                        // Any outcome other than `Stored` is reported as false.
                                        if (done) done(fetched == Fetched::Stored);
                                    });
    return hangUpFor(id);
}

Callback Snippets::download(const std::string& url, const File& file, std::function<void(bool)> done) {
    const int id = ++lastDownload_;
    downloading_[id] = app_.engine.network.download(url, file, kLargestFile,
                                                    [this, id, done = std::move(done)](bool stored) {
                                                        downloading_.erase(id);
                                                        if (done) done(stored);
                                                    });
    return hangUpFor(id);
}

Callback Snippets::hangUpFor(int id) {
    // Holds the number and not the function itself, so a call after the download has ended does
    // nothing. `extract` takes the entry out before it is called, so a second call does nothing
    // either. The callback uses `this` and must not be called once this object is gone.
    return [this, id] {
        if (const auto found = downloading_.extract(id)) found.mapped()();
    };
}

void Snippets::downloadCovers(const std::vector<TrackEntry>& tracks, Callback done) {
    // With no downloads there would be no answer to call `done` from.
    if (tracks.empty()) return done();
    // Starts at the full count, so that a download which ends early cannot bring it to zero while
    // others have yet to start.
    const auto running = std::make_shared<size_t>(tracks.size());
    for (const TrackEntry& track : tracks) {
        downloadCover(track, [running, done](bool) {
            if (--*running == 0) done();
        });
    }
}

void Snippets::addFavourite(const TrackEntry& track, std::function<void(bool)> done) {
    // The files are moved first: the home screen may clear the downloads before the clock has answered.
    Files& files = app_.device.files;
    const auto from = SnippetFiles::downloaded(track.id), to = SnippetFiles::kept(track.id);
    // Nothing has been touched yet: the lines above only build names, and an unfit id must not
    // reach the file calls.
    if (!isId(track.id)) return done(false);
    files.move(from.audio, to.audio);
    // Tests for the file and not for the move, so a snippet whose audio was kept earlier passes
    // although its download is gone.
    if (!files.exists(to.audio)) return done(false);
    // The cover is optional, so the outcome is not looked at. As a copy, it leaves the downloaded
    // one in place until `forget` or `clearDownloads`.
    files.copy(from.cover, to.cover);

    // `track` is captured as a copy, as the caller's may be gone when the clock answers. The flag
    // that comes with the answer is ignored, so the favourite is added even without a fresh time.
    app_.getServerTime([this, track, done = std::move(done)](bool) {
        app_.loadsave.updateTBFavs(track);
        done(true);
    });
}

void Snippets::forget(const std::string& id) {
    const auto files = SnippetFiles::downloaded(id);
    app_.device.files.remove(files.audio);
    app_.device.files.remove(files.cover);
}

void Snippets::clearDownloads() {
    // The map is emptied before the calls, so nothing they do to `downloading_` can disturb the
    // loop.
    for (const auto& [id, hangUp] : std::exchange(downloading_, {})) hangUp();
    app_.filehandling.clearTBFiles();
}

void Snippets::removeFavourite(const std::string& id) {
    // Works on the list in the app's state, to which `loadFavourites` gives a reference.
    std::erase_if(app_.loadsave.loadFavourites().entries,
                  [&](const TbFavEntry& kept) { return kept.id == id; });
    // When the save fails the stored list still names this favourite, so its files have to stay.
    if (!app_.loadsave.saveFavourites()) return;
    const auto kept = SnippetFiles::kept(id);
    app_.device.files.remove(kept.audio);
    app_.device.files.remove(kept.cover);
}

}  // namespace quimbly
