/*
 * Keeps the cache folder within a number of bytes and of files by removing what was used longest
 * ago. `byUse_` runs from the oldest to the newest, `byName_` points into it and `bytes_` is its
 * sum, so the three must change together.
 */
#include "core/cache_budget.h"

namespace quimbly {

CacheBudget::CacheBudget(Files& files) : files_(files) {
    files_.changed.listen(lifetime_, [this](const File& file) {
        if (file.folder == Folder::Caches) changed(file);
    });
}

void CacheBudget::touch(const File& file) {
    readFolder();
    const auto found = byName_.find(file.name);
    // Splicing moves the entry without copying it, so the iterator in `byName_` stays valid.
    if (file.folder == Folder::Caches && found != byName_.end())
        byUse_.splice(byUse_.end(), byUse_, found->second);
}

void CacheBudget::readFolder() {
    // Marked as read before the work starts, because removals below come back through `changed`.
    if (std::exchange(read_, true)) return;
    for (const std::string& name : files_.list(Folder::Caches)) {
        if (byName_.contains(name)) continue;
        const size_t bytes = files_.sizeOf({Folder::Caches, name}).value_or(0);
        // Files found in the folder go to the front, as older than those used in this run.
        byName_[name] = byUse_.insert(byUse_.begin(), {name, bytes});
        bytes_ += bytes;
    }
    keepWithinBudget({});
}

void CacheBudget::changed(const File& file) {
    readFolder();
    // A rewritten file is counted afresh as the newest; a removed one stays out.
    drop(file.name);
    const std::optional<size_t> bytes = files_.sizeOf(file);
    if (!bytes) return;
    byName_[file.name] = byUse_.insert(byUse_.end(), {file.name, *bytes});
    bytes_ += *bytes;
    keepWithinBudget(file.name);
}

void CacheBudget::drop(const std::string& name) {
    const auto found = byName_.extract(name);
    if (!found) return;
    bytes_ -= found.mapped()->bytes;
    byUse_.erase(found.mapped());
}

void CacheBudget::keepWithinBudget(const std::string& spared) {
    // The spared file is the newest, so it reaches the front only when alone, and then stays even
    // if it exceeds the budget.
    while ((bytes_ > kMostBytes || byUse_.size() > kMostFiles) && byUse_.front().name != spared) {
        const std::string oldest = byUse_.front().name;
        // Out of the books first, for the removal comes back here.
        drop(oldest);
        files_.remove({Folder::Caches, oldest});
    }
}

}  // namespace quimbly
