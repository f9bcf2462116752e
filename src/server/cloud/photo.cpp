/*
 * Turns a photo's row into a JPEG response. A small photo is read at once into the body; a larger
 * one becomes a `StoredPhoto`, which keeps the row's id, name and size but no bytes, and queues a
 * job on the store for each piece that its reader asks for. Each job checks the row again before
 * it reads, as the row may have changed since the response began.
 */
#include "server/cloud/photo.h"

#include <sqlite3.h>

#include <utility>

namespace quimbly::server {
namespace {

/// Small photos go out whole, as reading them in pieces would cost more than it saves.
constexpr size_t kWhole = 64 << 10;

const char* tableName(PhotoTable table) {
    return table == PhotoTable::Vesk ? "vesk_photos" : "profile_photos";
}

/// Whether the row still holds the photo that it held when its reader began.
bool stillThere(Database& db, PhotoTable table, int64_t row, const std::string& name) {
    if (table == PhotoTable::Vesk)
        return Query(db, "SELECT 1 FROM vesk_photos WHERE rowid = ? AND name = ?", row, name).next();
    return Query(db, "SELECT 1 FROM profile_photos WHERE rowid = ? AND name = ?", row, name).next();
}

/// Reads part of the bytes without loading the rest of them.
std::optional<std::string> readPart(Database& db, PhotoTable table, int64_t row, size_t offset, size_t size) {
    sqlite3_blob* blob = nullptr;
    // The 0 opens it for reading only. A failed open leaves a null handle, which SQLite closes as
    // a no-op.
    if (sqlite3_blob_open(db.getHandle(), "main", tableName(table), "bytes", row, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    // SQLite refuses a range that runs past the blob's end, so a row whose bytes have become fewer
    // gives nothing rather than a short piece.
    const int read = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(size), static_cast<int>(offset));
    sqlite3_blob_close(blob);
    if (read != SQLITE_OK) return std::nullopt;
    return bytes;
}

class StoredPhoto final : public BodySource {
public:
    StoredPhoto(Store& store, PhotoTable table, int64_t row, std::string name, size_t size)
        : store_(store), table_(table), row_(row), name_(std::move(name)), size_(size) {}

    size_t size() const override { return size_; }

    void read(size_t offset, size_t most, std::function<void(std::optional<std::string>)> done) override {
        // Returning here also keeps the subtraction below from wrapping round.
        if (offset >= size_) return done(std::nullopt);
        // Of 100000 bytes, with an offset of 65536 and a `most` of 65536, this leaves 34464.
        const size_t size = std::min(most, size_ - offset);
        // The job holds copies rather than `this`, so it does not need this object to be there
        // still when it runs.
        store_.later(
            [table = table_, row = row_, name = name_, offset,
             size](Database& db) -> std::optional<std::string> {
                if (!stillThere(db, table, row, name)) return std::nullopt;
                return readPart(db, table, row, offset, size);
            },
            [done = std::move(done)](std::optional<std::optional<std::string>> piece) {
                done(piece ? std::move(*piece) : std::nullopt);
            });
    }

private:
    Store& store_;
    const PhotoTable table_;
    const int64_t row_;
    const std::string name_;
    const size_t size_;
};

}  // namespace

Response photoResponse(Store& store, Database& db, PhotoTable table, const std::string& name, Query&& query) {
    if (!query.next()) return errorResponse(404, "not found");
    const int64_t row = query.number(0);
    const auto size = static_cast<size_t>(query.number(1));
    Response photo{.contentType = "image/jpeg"};
    // A photo of exactly 65536 bytes still goes out whole.
    if (size > kWhole) {
        photo.source = std::make_shared<StoredPhoto>(store, table, row, name, size);
    } else if (auto bytes = readPart(db, table, row, 0, size)) {
        photo.body = std::move(*bytes);
    } else {
        return errorResponse(404, "not found");
    }
    return photo;
}

}  // namespace quimbly::server
