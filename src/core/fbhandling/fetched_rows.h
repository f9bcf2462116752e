#pragma once

#include <functional>

#include "core/records/recents.h"
#include "engine/device/files.h"

namespace quimbly {

/// A fetched row, and its veskmail as the text of the file that will hold it.
struct FetchedRow {
    RecentVesk row;
    std::string veskmail;
};

/// Every row of a reply that can be read, in order. A veskmail keeps only the fields of its steps, and is
/// never held in memory as more than that text.
void readFetchedRows(std::string_view reply, const std::function<void(FetchedRow)>& each);

/// A reply to the fetch of the missed rows, kept in the documents from its arrival until all its rows are
/// filed, since the server hands a row out once. Its name tells whose it is and when it came.
struct KeptFetch {
    File file;
    UnixTime at = 0;
    int draw = 0;

    /// The documents of `userId` that are kept replies, oldest first.
    static std::vector<KeptFetch> of(const Files& files, const std::string& userId);
    static KeptFetch make(const std::string& userId, UnixTime at, int draw);

    /// The file of the veskmail of the row at `index`: the same at every try, so a second one leaves no
    /// file behind.
    std::string veskmailName(const std::string& senderId, size_t index) const;
};

}  // namespace quimbly
