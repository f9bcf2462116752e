#pragma once

#include "core/music/music_source.h"
#include "engine/display/group.h"

namespace quimbly {

struct Context;

/// The channel on which snippets play.
inline constexpr int tbPlayChannel = 21;

/// Where a snippet's preview and cover lie: where they were downloaded, or among the favourites. An id that
/// could leave those folders names files that cannot exist.
struct SnippetFiles {
    File audio;
    File cover;

    static SnippetFiles downloaded(const std::string& id) {
        return {{Folder::Temporary, "tb" + id + ".mp3"}, {Folder::Caches, "tbpic" + id + ".jpg"}};
    }
    static SnippetFiles kept(const std::string& id) {
        const SnippetFiles files = downloaded(id);
        return {{Folder::Documents, files.audio.name}, {Folder::Documents, files.cover.name}};
    }
};

/// A snippet is heard for half its duration.
inline Millis playingTime(const TbFavEntry& snippet) {
    return Millis(std::max(snippet.duration, 0) / 2);
}

/// The cover, and the default one until it shows, or when it cannot be.
void addCover(const Group& parent, const File& cover, Point centre, double side);

/// Fetches snippets' files, and keeps the favourites.
class Snippets {
public:
    explicit Snippets(Context& app) : app_(app) {}
    Snippets(const Snippets&) = delete;
    Snippets& operator=(const Snippets&) = delete;

    /// These two give what hangs up, after which `done` is not called and no file is written. Covers are
    /// fetched within the budget of `PictureDownloads`.
    Callback downloadAudio(const TrackEntry& track, std::function<void(bool stored)> done);
    Callback downloadCover(const TrackEntry& track, std::function<void(bool stored)> done);
    /// All at once. `done` is called when every download has ended, however it did.
    void downloadCovers(const std::vector<TrackEntry>& tracks, Callback done);

    /// Makes a downloaded snippet a favourite, stamped with a fresh server time. Without its audio nothing is
    /// stored. The work is finished whether or not `done` is still wanted.
    void addFavourite(const TrackEntry& track, std::function<void(bool stored)> done);
    void removeFavourite(const std::string& id);

    /// Deletes the files of a snippet that was downloaded, and that has done playing; a favourite's stay.
    void forget(const std::string& id);
    /// Hangs up every download under way, so that none writes a file any more, and deletes all the
    /// downloaded files, also those left by an earlier run.
    void clearDownloads();

private:
    Callback download(const std::string& url, const File& file, std::function<void(bool stored)> done);
    Callback hangUpFor(int download);

    Context& app_;
    std::map<int, Callback> downloading_;
    int lastDownload_ = 0;
};

}  // namespace quimbly
