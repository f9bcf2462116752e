/*
 * Decodes picture files for two kinds of waiters: callers, who get one answer, and viewers, whose
 * images are refreshed for as long as they live. A request is registered in waiting_, queued by
 * ask, started by startDecoding and answered through decoded and deliver, unless the picture is
 * already kept or known to have failed. Callbacks may call back into the store, so its state is
 * put in order before they run.
 */
#include "engine/display/picture_store.h"

#include <algorithm>

#include "engine/display/stage.h"

namespace quimbly {
namespace {

/// Rows that scroll by leave viewers behind; they are swept out after this many new ones.
constexpr int kViewsBetweenSweeps = 256;

size_t bytesOf(const Picture& picture) {
    const Size size = picture.size();
    return static_cast<size_t>(std::max(size.width, 1.0) * std::max(size.height, 1.0) * 4);
}

}  // namespace

PictureStore::PictureStore(Graphics& graphics, Files& files) : graphics_(graphics), files_(files) {
    files_.changed.listen(lifetime_, [this](const File& file) { changed(file); });
}

void PictureStore::decode(const File& file, std::function<void(PictureRef)> done) {
    if (const PictureRef picture = kept(file)) return done(picture);
    if (failed_.contains(file) || !files_.exists(file)) return done(nullptr);
    // The caller has to be registered before ask, which may start the work at once and discards
    // files nobody waits for.
    waiting_[file].callers.push_back(std::move(done));
    ask(file);
}

void PictureStore::show(const File& file, const std::weak_ptr<Node>& image, Callback shown) {
    if (++viewsSinceSweep_ >= kViewsBetweenSweeps) dropLeftViewers();
    if (const PictureRef picture = kept(file)) {
        // Registered even though the picture is at hand, so that a later rewrite reaches this
        // image too.
        waiting_[file].viewers.push_back({image, std::move(shown)});
        return deliver(file, picture);
    }
    Waiting& waiting = waiting_[file];
    std::erase_if(waiting.viewers, [](const Viewer& viewer) { return viewer.image.expired(); });
    // The viewer stays registered when there is nothing to decode yet; changed asks again once the
    // file is written.
    waiting.viewers.push_back({image, std::move(shown)});
    if (!failed_.contains(file) && files_.exists(file)) ask(file);
}

PictureRef PictureStore::kept(const File& file) {
    const auto found = keptByFile_.find(file);
    if (found == keptByFile_.end()) return nullptr;
    // Moves the entry to the back, as the most recently used. splice keeps list iterators valid,
    // so the one in keptByFile_ still holds.
    kept_.splice(kept_.end(), kept_, found->second);
    return found->second->picture;
}

void PictureStore::keep(const File& file, const PictureRef& picture) {
    // Removes an older picture of the file first, or its bytes would be counted twice.
    forget(file);
    const size_t bytes = bytesOf(*picture);
    keptByFile_[file] = kept_.insert(kept_.end(), {file, picture, bytes});
    keptBytes_ += bytes;
    // Evicts the least recently used, but never the newest, even if it exceeds the budget alone.
    while (keptBytes_ > kKeptBytes && kept_.size() > 1) {
        keptBytes_ -= kept_.front().bytes;
        keptByFile_.erase(kept_.front().file);
        kept_.pop_front();
    }
}

void PictureStore::remember(const File& file) {
    if (!failed_.insert(file).second) return;
    failedInOrder_.push_back(file);
    if (failedInOrder_.size() <= kRememberedFailures) return;
    failed_.erase(failedInOrder_.front());
    failedInOrder_.pop_front();
}

void PictureStore::forget(const File& file) {
    if (const auto found = keptByFile_.extract(file)) {
        keptBytes_ -= found.mapped()->bytes;
        kept_.erase(found.mapped());
    }
    // The order is left as it is: a file that is remembered again then merely goes sooner.
    failed_.erase(file);
}

void PictureStore::ask(const File& file) {
    Waiting& waiting = waiting_[file];
    if (waiting.queued || decoding_.contains(file)) return;
    waiting.queued = true;
    queue_.push_back(file);
    startDecoding();
}

void PictureStore::startDecoding() {
    while (inFlight_ < kDecodingAtOnce && !queue_.empty()) {
        const File file = queue_.back();
        queue_.pop_back();
        const auto waiting = waiting_.find(file);
        if (waiting == waiting_.end()) continue;
        waiting->second.queued = false;
        if (!anyoneWaits(waiting->second)) {
            waiting_.erase(waiting);
            continue;
        }
        const std::optional<size_t> size = files_.sizeOf(file);
        // The size is checked before reading: 4,194,304 bytes are still read, one more is refused.
        const std::optional<std::string> bytes =
            size && *size <= kLargestFile ? files_.read(file) : std::nullopt;
        if (!bytes) {
            // A file that is too large holds no picture that is shown; one that has gone may come back.
            if (size) remember(file);
            deliver(file, nullptr);
            continue;
        }
        const uint64_t attempt = ++lastAttempt_;
        decoding_[file] = attempt;
        ++inFlight_;
        ++decodesStarted_;
        graphics_.decode(file, *bytes, lifetime_.guard([this, file, attempt](PictureRef picture) {
            decoded(file, attempt, picture);
        }));
    }
}

void PictureStore::decoded(const File& file, uint64_t attempt, const PictureRef& picture) {
    --inFlight_;
    const auto current = decoding_.find(file);
    // Suppose attempt 7 is under way when the file is rewritten and attempt 8 starts: the answer
    // to 7 no longer matches and is dropped, though it still frees its slot.
    if (current != decoding_.end() && current->second == attempt) {
        decoding_.erase(current);
        picture ? keep(file, picture) : remember(file);
        deliver(file, picture);
    }
    startDecoding();
}

void PictureStore::deliver(const File& file, const PictureRef& picture) {
    const auto found = waiting_.find(file);
    if (found == waiting_.end()) return;
    Waiting& waiting = found->second;
    // Taken out so that each caller is answered once, even if one of them leads back here.
    const auto callers = std::exchange(waiting.callers, {});
    std::erase_if(waiting.viewers, [](const Viewer& viewer) { return viewer.image.expired(); });
    std::vector<Callback> shown;
    // Viewers stay while their image lives, for the file to be written anew.
    for (Viewer& viewer : waiting.viewers) {
        // Without a picture the viewers keep what they show and go on waiting.
        if (!picture) break;
        const auto node = viewer.image.lock();
        auto* image = node && node->stage ? std::get_if<ImageShape>(&node->shape) : nullptr;
        if (!image) continue;
        image->picture = picture;
        node->stage->markChanged();
        if (viewer.shown) shown.push_back(std::exchange(viewer.shown, nullptr));
    }
    // A queued entry stays, or its flag would be lost and ask could queue the file twice. The
    // reference must not be used after this, as the callbacks may change the map.
    if (!anyoneWaits(waiting) && !waiting.queued) waiting_.erase(found);
    for (const auto& done : callers) done(picture);
    for (const Callback& show : shown) show();
}

void PictureStore::changed(const File& file) {
    if (!keptByFile_.contains(file) && !failed_.contains(file) && !waiting_.contains(file)) return;
    forget(file);
    decoding_.erase(file);
    const auto waiting = waiting_.find(file);
    if (waiting == waiting_.end()) return;
    // With the file gone, callers get null now, while viewers wait for it to return.
    if (files_.exists(file)) {
        ask(file);
    } else if (!waiting->second.callers.empty()) {
        deliver(file, nullptr);
    }
}

bool PictureStore::anyoneWaits(const Waiting& waiting) const {
    return !waiting.callers.empty() ||
           std::ranges::any_of(waiting.viewers, [](const Viewer& viewer) { return !viewer.image.expired(); });
}

void PictureStore::dropLeftViewers() {
    viewsSinceSweep_ = 0;
    for (auto entry = waiting_.begin(); entry != waiting_.end();) {
        Waiting& waiting = entry->second;
        std::erase_if(waiting.viewers, [](const Viewer& viewer) { return viewer.image.expired(); });
        // erase returns the entry after the removed one, so the loop stays valid while it deletes.
        entry = anyoneWaits(waiting) || waiting.queued ? std::next(entry) : waiting_.erase(entry);
    }
}

}  // namespace quimbly
