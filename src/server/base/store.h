#pragma once

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "server/base/offload.h"

struct sqlite3_blob;

namespace quimbly::server {

using Database = SQLite::Database;

/// Brings a database to the schema of this version, one version at a time. Each step, with all that it
/// changes in the data, is one transaction, so a stop at any moment leaves the schema of one version whole.
void upgradeSchema(Database& db, std::chrono::system_clock::time_point now);

/// Bytes to be stored as they are, not as text.
struct Blob {
    const std::string& bytes;
};

/// One SQL statement with its parameters bound. The SQL can only be a literal.
class Query {
public:
    template <size_t N, class... Values>
    Query(Database& db, const char (&sql)[N], const Values&... values) : statement_(db, sql) {
        [[maybe_unused]] int index = 0;
        (bind(++index, values), ...);
    }

    /// Runs it, and gives the number of rows that it changed.
    int run() { return statement_.exec(); }
    /// Steps to the next row of the result, if there is one.
    bool next() { return statement_.executeStep(); }

    std::string text(int column) const { return statement_.getColumn(column).getString(); }
    int64_t number(int column) const { return statement_.getColumn(column).getInt64(); }
    /// Adds a text to `to` without a copy of its own, which counts for a large one.
    void appendText(int column, std::string& to) const {
        const SQLite::Column value = statement_.getColumn(column);
        const char* const text = value.getText();
        to.append(text, static_cast<size_t>(value.getBytes()));
    }

private:
    void bind(int index, const std::string& text) { statement_.bind(index, text); }
    void bind(int index, int64_t number) { statement_.bind(index, number); }
    void bind(int index, Blob blob) {
        statement_.bind(index, blob.bytes.data(), static_cast<int>(blob.bytes.size()));
    }

    SQLite::Statement statement_;
};

/// A text or blob kept in one row, read a piece at a time where it is kept, so that a piece costs no copy of
/// what comes before it. Only for the work that opened it: a store that keeps it open would keep its readers'
/// view of the data, and its log, from moving on.
class StoredValue {
public:
    /// None when there is no such row.
    static std::optional<StoredValue> open(Database& db, const char* table, const char* column, int64_t row);

    StoredValue(StoredValue&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    StoredValue& operator=(StoredValue&&) = delete;
    ~StoredValue();

    size_t size() const;
    /// Adds `length` bytes from `offset` to `to`.
    void appendPiece(size_t offset, size_t length, std::string& to) const;

private:
    explicit StoredValue(sqlite3_blob* handle) : handle_(handle) {}

    sqlite3_blob* handle_;
};

/// The one database of all services. A request's work on it is one transaction on the disk worker, which is
/// on the disk before the request is answered and is undone when the work throws.
class Store {
public:
    Store(const std::filesystem::path& folder, bool durable, Runtime& runtime);

    template <class Work, class Then>
    void transact(const Call& call, Work work, Then then) {
        offload(
            runtime_, Runtime::Worker::Disk, call,
            [this, work = std::move(work)] { return atomically(work); }, std::move(then));
    }

    /// Answers the call with what `work` returns.
    template <class Work>
    void answer(const Call& call, Work work) {
        transact(call, std::move(work), answering(call));
    }

    /// Runs `work` as `transact` does, for no request: `then` gets its result on the router's thread, or
    /// nothing when it threw.
    template <class Work, class Then>
    void later(Work work, Then then) {
        using Result = std::optional<std::invoke_result_t<Work, Database&>>;
        const auto result = std::make_shared<Result>();
        runtime_.offload(
            Runtime::Worker::Disk,
            [this, result, work = std::move(work)] {
                try {
                    result->emplace(atomically(work));
                } catch (const std::exception&) {
                }
            },
            [result, then = std::move(then)] { then(std::move(*result)); });
    }

    /// Works on the calling thread; from outside the disk worker, that is for start-up only. Throws
    /// `DiskFull` when there is no room for what it writes.
    template <class Work>
    auto atomically(const Work& work) {
        SQLite::Transaction transaction(db_);
        try {
            auto result = work(db_);
            transaction.commit();
            return result;
        } catch (const SQLite::Exception& failure) {
            // Before the rollback, which leaves the system's error of its own.
            requireRoom(failure);
            throw;
        }
    }

private:
    /// Throws `DiskFull` when the failure was for want of room.
    void requireRoom(const SQLite::Exception& failure) const;

    Runtime& runtime_;
    Database db_;
};

}  // namespace quimbly::server
