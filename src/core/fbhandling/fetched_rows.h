#pragma once

#include <functional>

#include "core/records/recents.h"
#include "engine/device/files.h"

namespace quimbly {

/// A fetched row, and its veskmail as the text of the file that will hold it.
struct FetchedRow {
    RecentVesk row;
    std::string veskmail;
    /// What the server knows the row by, and when it was stored there: empty when the server gave none.
    std::string objectId, createdAt;
};

/// Every row of a reply that can be read, in order, up to a bound in count; of a reply that broke off, those
/// that came whole. A veskmail keeps only the fields of its steps, and is never held in memory as more than
/// that text.
void readFetchedRows(std::string_view reply, const std::function<void(FetchedRow)>& each);

/// The documents file of a fetched veskmail: the same each time that its row comes, so that a row that is
/// filed again leaves no second file. Of a row that the server gave no id, a name that `draw` makes, which
/// differs for each row of a reply.
std::string veskmailFileOf(const FetchedRow& fetched, UnixTime now, int64_t draw);

/// The rows that the phone has filed and has yet to name to the server, which keeps each row until its
/// receiver names it. Kept among the documents, so that a stop between a filing and the next fetch neither
/// names a row that is not safe nor files one twice. Each change starts from the file.
class FiledRows {
public:
    FiledRows(Files& files, const std::string& userId);

    std::vector<std::string> names() const;
    /// Returns whether they are stored.
    bool add(const std::vector<std::string>& ids);
    /// The server has heard these names, so their rows are gone there.
    void forget(const std::vector<std::string>& ids);

private:
    bool store(const std::vector<std::string>& ids);

    Files& files_;
    File file_;
};

/// A reply that an earlier version kept in the documents until all its rows were filed, as its server
/// handed each row out once. Such a reply is filed at the next fetch.
struct KeptFetch {
    File file;
    UnixTime at = 0;
    int draw = 0;

    /// The documents of `userId` that are kept replies, oldest first.
    static std::vector<KeptFetch> of(const Files& files, const std::string& userId);
};

}  // namespace quimbly
