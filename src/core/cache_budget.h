#pragma once

#include <list>
#include <map>

#include "engine/device/files.h"

namespace quimbly {

/// Keeps the caches folder, where people's pictures and music covers are downloaded, within a budget on
/// disk: once it holds too much, the files used least recently are deleted, to be fetched again if they are
/// wanted. It learns of every file written or removed there, also by others.
class CacheBudget {
public:
    static constexpr size_t kMostBytes = 32 << 20;
    static constexpr size_t kMostFiles = 1000;

    explicit CacheBudget(Files& files);
    CacheBudget(const CacheBudget&) = delete;
    CacheBudget& operator=(const CacheBudget&) = delete;

    /// The file is in use, so it is the last to go.
    void touch(const File& file);
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::string name;
        size_t bytes;
    };

    /// What the folder holds from earlier runs, as the least recently used.
    void readFolder();
    void changed(const File& file);
    void drop(const std::string& name);
    void keepWithinBudget(const std::string& spared);

    Files& files_;
    bool read_ = false;
    std::list<Entry> byUse_;
    std::map<std::string, std::list<Entry>::iterator> byName_;
    size_t bytes_ = 0;
    Lifetime lifetime_;
};

}  // namespace quimbly
