/*
 * Runs downloads so that several askers for one file share a single request. `fetch` puts the
 * request in `requests_` and its file in `queue_`; `start` takes files from the queue while slots
 * are free, and `finished` or `hangUp` frees a slot and calls `start` again. A request is either
 * waiting, with its file in the queue, or running, with its `hangUp` set.
 */
#include "core/picture_downloads.h"

#include <algorithm>

namespace quimbly {

Callback PictureDownloads::fetch(const std::string& url, const File& file, size_t maxBytes,
                                 std::function<void(Fetched)> done) {
    if (files_.exists(file)) return answerLater(Fetched::Stored, std::move(done));
    if (failedLately(file)) return answerLater(Fetched::Failed, std::move(done));
    // If the file has been asked for already, the first request's address and size limit stay in
    // force.
    const auto [request, added] = requests_.try_emplace(file, Request{url, maxBytes, {}, {}});
    // Numbers are not reused, so a late hang-up cannot remove an asker of a newer request for the
    // same file.
    const int asker = ++lastAsker_;
    request->second.askers.emplace(asker, std::move(done));
    if (!request->second.hangUp) {
        // Asked for again: it moves to the front.
        if (!added) std::erase(queue_, file);
        queue_.push_back(file);
        while (queue_.size() > kMostWaiting) {
            const File crowdedOut = queue_.front();
            queue_.pop_front();
            // Taken out of the map before anybody is told, since an asker may call `fetch` again
            // from its callback.
            const auto askers = requests_.extract(crowdedOut).mapped().askers;
            for (const auto& [id, told] : askers) {
                if (told) told(Fetched::CrowdedOut);
            }
        }
        start();
    }
    return [this, file, asker, alive = lifetime_.token()] {
        if (!alive.expired()) hangUp(file, asker);
    };
}

Callback PictureDownloads::answerLater(Fetched fetched, std::function<void(Fetched)> done) {
    if (!done) return [] {};
    // Answered from a timer, so that the caller first gets the callback with which it can still
    // cancel.
    Timer answer = timers_.systemAfter(0ms, [fetched, done = std::move(done)] { done(fetched); });
    return [answer]() mutable { answer.cancel(); };
}

void PictureDownloads::hangUp(const File& file, int asker) {
    const auto request = requests_.find(file);
    // Nothing happens if this asker has been answered or has hung up before, so hanging up twice
    // frees only one slot.
    if (request == requests_.end() || request->second.askers.erase(asker) == 0) return;
    if (!request->second.askers.empty()) return;
    if (const Callback running = request->second.hangUp) {
        running();
        --running_;
    } else {
        std::erase(queue_, file);
    }
    requests_.erase(request);
    start();
}

void PictureDownloads::start() {
    while (running_ < kAtOnce && !queue_.empty()) {
        // From the back, where the newest request is.
        const File file = queue_.back();
        queue_.pop_back();
        Request& request = requests_.at(file);
        ++running_;
        request.hangUp =
            network_.download(request.url, file, request.maxBytes,
                              lifetime_.guard([this, file](bool stored) { finished(file, stored); }));
    }
}

void PictureDownloads::finished(const File& file, bool stored) {
    --running_;
    const auto request = requests_.extract(file);
    // Noted before the askers are told, so that one who asks again at once is refused instead of
    // starting another download.
    if (!stored) fail(file);
    start();
    if (!request) return;
    for (const auto& [id, done] : request.mapped().askers) {
        if (done) done(stored ? Fetched::Stored : Fetched::Failed);
    }
}

void PictureDownloads::fail(const File& file) {
    // A file stands only once in the order, so that the list and the map hold the same files and
    // shrink together.
    if (!failedAt_.contains(file)) failedInOrder_.push_back(file);
    failedAt_[file] = timers_.now();
    if (failedInOrder_.size() <= kRememberedFailures) return;
    failedAt_.erase(failedInOrder_.front());
    failedInOrder_.pop_front();
}

bool PictureDownloads::failedLately(const File& file) const {
    const auto found = failedAt_.find(file);
    // An old failure stays in the map but no longer counts: after one at 10 s, the file can be
    // fetched again from 310 s on.
    return found != failedAt_.end() && timers_.now() - found->second < kRetryAfter;
}

}  // namespace quimbly
