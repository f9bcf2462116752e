#pragma once

#include <deque>
#include <map>

#include "engine/engine.h"

namespace quimbly {

enum class Fetched { Stored, Failed, CrowdedOut };

/// Downloads people's pictures and music covers for what the screens show, within a budget: a few at a time,
/// the most recently asked for first, each within its size, and no more than a screenful waiting, so that a
/// list of thousands of strangers costs no more than the rows in view. A request that newer ones crowd out
/// fails, and is made again when its row is drawn again; a picture that could not be fetched is not asked
/// for again for a while.
class PictureDownloads {
public:
    static constexpr int kAtOnce = 3;
    static constexpr size_t kMostWaiting = 24;
    static constexpr Millis kRetryAfter = 5min;
    /// Failures remembered, for the most recent pictures.
    static constexpr size_t kRememberedFailures = 1024;

    explicit PictureDownloads(Engine& engine)
        : network_(engine.network), files_(engine.device.files), timers_(engine.timers) {}
    PictureDownloads(const PictureDownloads&) = delete;
    PictureDownloads& operator=(const PictureDownloads&) = delete;

    /// Fetches `url` into `file`, unless it is there already. `done` (which may be empty) learns once how it
    /// went: later, or at once when a newer request crowds it out; not after the result has been called to
    /// hang up. Once all who asked have hung up, nothing is written.
    Callback fetch(const std::string& url, const File& file, size_t maxBytes,
                   std::function<void(Fetched)> done);

    size_t waiting() const { return queue_.size(); }
    int running() const { return running_; }

private:
    struct Request {
        std::string url;
        size_t maxBytes;
        std::map<int, std::function<void(Fetched)>> askers;
        /// Set while it runs.
        Callback hangUp;
    };

    Callback answerLater(Fetched fetched, std::function<void(Fetched)> done);
    void hangUp(const File& file, int asker);
    void start();
    void finished(const File& file, bool stored);
    void fail(const File& file);
    bool failedLately(const File& file) const;

    Network& network_;
    const Files& files_;
    Timers& timers_;
    std::map<File, Request> requests_;
    /// The newest at the back.
    std::deque<File> queue_;
    int running_ = 0;
    int lastAsker_ = 0;
    std::map<File, Uptime> failedAt_;
    std::deque<File> failedInOrder_;
    Lifetime lifetime_;
};

}  // namespace quimbly
