#pragma once

#include <deque>
#include <list>
#include <map>
#include <set>

#include "engine/device/files.h"
#include "engine/device/graphics.h"
#include "engine/util/lifetime.h"

namespace quimbly {

struct Node;

/// Pictures from outside the app: downloaded files and received photos. What it costs to decode one is
/// chosen by whoever made it, so the device decodes them away from the frames, a few at a time, the most
/// recently asked for first. What was decoded is kept within a budget of memory, and a file that held no
/// picture is not decoded again until it is written anew.
class PictureStore {
public:
    /// Decoded pictures kept for the screens that come back to them.
    static constexpr size_t kKeptBytes = 24 << 20;
    /// No picture from outside is larger: it is refused unread.
    static constexpr size_t kLargestFile = 4 << 20;
    static constexpr int kDecodingAtOnce = 2;
    /// Files that held no picture, remembered.
    static constexpr size_t kRememberedFailures = 4096;

    PictureStore(Graphics& graphics, Files& files);
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    /// Calls `done` once with the file's picture, or with null when it holds none; at once when that is
    /// known.
    void decode(const File& file, std::function<void(PictureRef)> done);
    /// Puts the file's picture into the image once it is decoded, also when the file arrives only later or is
    /// written anew, and calls `shown` (which may be empty) the first time; at once when the picture is at
    /// hand. Once the image has left the stage, nothing more happens.
    void show(const File& file, const std::weak_ptr<Node>& image, Callback shown);

    /// How many pictures the device has been asked to decode, for the tests.
    int decodesStarted() const { return decodesStarted_; }

private:
    struct Viewer {
        std::weak_ptr<Node> image;
        Callback shown;
    };
    /// Who waits for a file's picture. Viewers watch the file for as long as their image lives, and are shown
    /// what it holds whenever it is written anew.
    struct Waiting {
        std::vector<Viewer> viewers;
        std::vector<std::function<void(PictureRef)>> callers;
        bool queued = false;
    };
    struct Kept {
        File file;
        PictureRef picture;
        size_t bytes;
    };

    PictureRef kept(const File& file);
    void keep(const File& file, const PictureRef& picture);
    void remember(const File& file);
    void forget(const File& file);
    /// The file can be read and is not known to hold no picture.
    void ask(const File& file);
    void startDecoding();
    void decoded(const File& file, uint64_t attempt, const PictureRef& picture);
    void deliver(const File& file, const PictureRef& picture);
    void changed(const File& file);
    bool anyoneWaits(const Waiting& waiting) const;
    void dropLeftViewers();

    Graphics& graphics_;
    Files& files_;
    std::list<Kept> kept_;
    std::map<File, std::list<Kept>::iterator> keptByFile_;
    size_t keptBytes_ = 0;
    std::set<File> failed_;
    std::deque<File> failedInOrder_;
    std::map<File, Waiting> waiting_;
    /// The newest at the back.
    std::deque<File> queue_;
    /// The attempt under way for each file; a file written meanwhile has none, and its answer is stale.
    std::map<File, uint64_t> decoding_;
    int inFlight_ = 0;
    uint64_t lastAttempt_ = 0;
    int decodesStarted_ = 0;
    int viewsSinceSweep_ = 0;
    Lifetime lifetime_;
};

}  // namespace quimbly
