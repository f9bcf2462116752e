#include "server/base/store.h"

#include <sqlite3.h>

#include <iterator>
#include <stdexcept>

#include "server/base/disk.h"
#include "server/base/text.h"

namespace quimbly::server {
namespace {

constexpr int kSchemaVersion = 7;
constexpr int kBusyMilliseconds = 5000;
/// As long as a photo that a handed-out veskmail names is kept.
constexpr auto kUpgradedPhotoLifetime = std::chrono::days(7);

constexpr const char* kSchema = R"sql(
    CREATE TABLE keys (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;

    -- The *_key columns are in lower case. A social user has no password, any other user no social id.
    CREATE TABLE users (
        id TEXT PRIMARY KEY, username TEXT NOT NULL, email TEXT NOT NULL, social_id TEXT UNIQUE,
        password_hash TEXT NOT NULL, profile TEXT NOT NULL, created TEXT NOT NULL, updated TEXT NOT NULL,
        username_key TEXT NOT NULL UNIQUE, email_key TEXT UNIQUE, name_key TEXT NOT NULL) WITHOUT ROWID;
    CREATE TABLE tokens (
        fingerprint TEXT PRIMARY KEY, purpose INTEGER NOT NULL, user TEXT NOT NULL, expires INTEGER NOT NULL
    ) WITHOUT ROWID;
    CREATE INDEX tokens_by_user ON tokens (user);

    -- `sender` is the true sender, also of an anonymous row, and never leaves the server. `bytes` is the
    -- length of `row`, and `object_id` its `objectId`, which SQLite cannot tell without reading it.
    CREATE TABLE recent_vesks (
        position INTEGER PRIMARY KEY AUTOINCREMENT, receiver TEXT NOT NULL, sender TEXT NOT NULL,
        anonymous INTEGER NOT NULL, live_request INTEGER NOT NULL, row TEXT NOT NULL,
        bytes INTEGER NOT NULL DEFAULT 0, object_id TEXT);
    CREATE INDEX recent_vesks_by_receiver ON recent_vesks (receiver);
    CREATE INDEX recent_vesks_by_object ON recent_vesks (receiver, object_id);
    CREATE TABLE groups (id TEXT PRIMARY KEY, row TEXT NOT NULL) WITHOUT ROWID;
    -- The members and invitees of each group, as its row lists them, so that who may read a group is known
    -- without reading it.
    CREATE TABLE group_people (
        group_id TEXT, user TEXT, member INTEGER NOT NULL, PRIMARY KEY (group_id, user)) WITHOUT ROWID;
    -- `filed` is in seconds since 1970.
    CREATE TABLE reports (id TEXT NOT NULL, row TEXT NOT NULL, reporter TEXT NOT NULL, filed INTEGER NOT NULL);
    CREATE INDEX reports_by_reporter ON reports (reporter, filed);

    -- A photo goes at `expires`, unless the row at `waiting_row` still names it. `size` is the length of
    -- `bytes`.
    CREATE TABLE vesk_photos (
        name TEXT PRIMARY KEY, bytes BLOB NOT NULL, owner TEXT NOT NULL, size INTEGER NOT NULL,
        expires INTEGER NOT NULL, waiting_row INTEGER);
    CREATE INDEX vesk_photos_by_owner ON vesk_photos (owner);
    CREATE INDEX vesk_photos_by_expiry ON vesk_photos (expires) WHERE waiting_row IS NULL;
    CREATE INDEX vesk_photos_by_row ON vesk_photos (waiting_row) WHERE waiting_row IS NOT NULL;
    CREATE TRIGGER photos_outlive_their_row AFTER DELETE ON recent_vesks BEGIN
        UPDATE vesk_photos SET waiting_row = NULL WHERE waiting_row = OLD.position;
    END;
    -- An upload that has not been given its owner's name yet goes at `expires`.
    CREATE TABLE profile_photos (
        name TEXT PRIMARY KEY, owner TEXT NOT NULL, bytes BLOB NOT NULL, expires INTEGER);
    CREATE INDEX profile_photos_by_expiry ON profile_photos (expires) WHERE expires IS NOT NULL;

    -- A device is known by the fingerprint of its token.
    CREATE TABLE devices (device TEXT PRIMARY KEY, badge INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
    CREATE TABLE tags (tag TEXT, device TEXT, PRIMARY KEY (tag, device)) WITHOUT ROWID;

    PRAGMA user_version = 6;
)sql";

/// What the people search reads instead of every user: the folded full name, and the folded user name of a
/// user who is not social, as trigrams, by a number that each user gets here; and names in order for a short
/// text. Triggers keep it in step with the users, also through REPLACE, which fires no trigger on delete.
constexpr const char* kPeopleIndex = R"sql(
    CREATE TABLE user_numbers (id TEXT PRIMARY KEY);
    CREATE VIRTUAL TABLE people USING fts5(name, username, tokenize = 'trigram case_sensitive 1');
    CREATE INDEX users_by_name ON users (name_key, username_key);
    CREATE INDEX users_by_own_username ON users (username_key) WHERE social_id IS NULL;
    CREATE TRIGGER people_on_insert AFTER INSERT ON users BEGIN
        INSERT OR IGNORE INTO user_numbers (id) VALUES (NEW.id);
        DELETE FROM people WHERE rowid = (SELECT rowid FROM user_numbers WHERE id = NEW.id);
        INSERT INTO people (rowid, name, username)
            SELECT rowid, NEW.name_key, iif(NEW.social_id IS NULL, NEW.username_key, '')
            FROM user_numbers WHERE id = NEW.id;
    END;
    CREATE TRIGGER people_on_update AFTER UPDATE ON users BEGIN
        DELETE FROM people WHERE rowid = (SELECT rowid FROM user_numbers WHERE id = OLD.id);
        DELETE FROM user_numbers WHERE id = OLD.id AND OLD.id <> NEW.id;
        INSERT OR IGNORE INTO user_numbers (id) VALUES (NEW.id);
        INSERT INTO people (rowid, name, username)
            SELECT rowid, NEW.name_key, iif(NEW.social_id IS NULL, NEW.username_key, '')
            FROM user_numbers WHERE id = NEW.id;
    END;
    CREATE TRIGGER people_on_delete AFTER DELETE ON users BEGIN
        DELETE FROM people WHERE rowid = (SELECT rowid FROM user_numbers WHERE id = OLD.id);
        DELETE FROM user_numbers WHERE id = OLD.id;
    END;
    INSERT INTO user_numbers (id) SELECT id FROM users;
    INSERT INTO people (rowid, name, username)
        SELECT user_numbers.rowid, name_key, iif(social_id IS NULL, username_key, '')
        FROM users JOIN user_numbers USING (id);
    PRAGMA user_version = 7;
)sql";

/// From one version to the next: a change of the tables, and what it takes of the data that cannot be said in
/// plain SQL.
struct Upgrade {
    const char* sql;
    void (*data)(Database& db, Time now) = nullptr;
};

/// The photos from before `owner` and `expires` were kept.
void givePhotosTheirTime(Database& db, Time now) {
    const int64_t expires = unixSeconds(now + kUpgradedPhotoLifetime);
    Query(db, "UPDATE vesk_photos SET expires = ? WHERE expires = -1", expires).run();
}

constexpr Upgrade kUpgrades[] = {
    {R"sql(
    ALTER TABLE recent_vesks ADD COLUMN bytes INTEGER NOT NULL DEFAULT 0;
    UPDATE recent_vesks SET bytes = length(CAST(row AS BLOB));
    PRAGMA user_version = 2;
)sql"},
    // Uploads from before are long due.
    {R"sql(
    ALTER TABLE profile_photos ADD COLUMN expires INTEGER;
    UPDATE profile_photos SET expires = 0 WHERE name <> owner || '.jpg';
    CREATE INDEX profile_photos_by_expiry ON profile_photos (expires) WHERE expires IS NOT NULL;
    PRAGMA user_version = 3;
)sql"},
    // Invitees who do not exist only made a group longer to read.
    {R"sql(
    CREATE TABLE group_people (
        group_id TEXT, user TEXT, member INTEGER NOT NULL, PRIMARY KEY (group_id, user)) WITHOUT ROWID;
    UPDATE groups SET row = json_set(row, '$.gReqUsers', json((
        SELECT json_group_array(json(person.value)) FROM json_each(groups.row, '$.gReqUsers') AS person
        WHERE EXISTS (SELECT 1 FROM users WHERE users.id = json_extract(person.value, '$.uid')))));
    INSERT OR IGNORE INTO group_people
        SELECT groups.id, json_extract(person.value, '$.uid'), 1
        FROM groups, json_each(groups.row, '$.gUsers') AS person
        UNION ALL
        SELECT groups.id, json_extract(person.value, '$.uid'), 0
        FROM groups, json_each(groups.row, '$.gReqUsers') AS person;
    PRAGMA user_version = 4;
)sql"},
    // Photos and reports from before belong to nobody. Such a photo may still be needed by a veskmail, so it
    // is given the time that a handed-out one has, counted from the start that upgrades it.
    {R"sql(
    ALTER TABLE reports ADD COLUMN reporter TEXT NOT NULL DEFAULT '';
    ALTER TABLE reports ADD COLUMN filed INTEGER NOT NULL DEFAULT 0;
    UPDATE reports SET reporter = coalesce(json_extract(row, '$.fromUserId'), '');
    CREATE INDEX reports_by_reporter ON reports (reporter, filed);
    ALTER TABLE vesk_photos ADD COLUMN owner TEXT NOT NULL DEFAULT '';
    ALTER TABLE vesk_photos ADD COLUMN size INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE vesk_photos ADD COLUMN expires INTEGER NOT NULL DEFAULT -1;
    ALTER TABLE vesk_photos ADD COLUMN waiting_row INTEGER;
    UPDATE vesk_photos SET size = length(bytes);
    CREATE INDEX vesk_photos_by_owner ON vesk_photos (owner);
    CREATE INDEX vesk_photos_by_expiry ON vesk_photos (expires) WHERE waiting_row IS NULL;
    CREATE INDEX vesk_photos_by_row ON vesk_photos (waiting_row) WHERE waiting_row IS NOT NULL;
    CREATE TRIGGER photos_outlive_their_row AFTER DELETE ON recent_vesks BEGIN
        UPDATE vesk_photos SET waiting_row = NULL WHERE waiting_row = OLD.position;
    END;
    PRAGMA user_version = 5;
)sql",
     givePhotosTheirTime},
    // A phone names the rows that it has filed by their ids.
    {R"sql(
    ALTER TABLE recent_vesks ADD COLUMN object_id TEXT;
    UPDATE recent_vesks SET object_id = json_extract(row, '$.objectId');
    CREATE INDEX recent_vesks_by_object ON recent_vesks (receiver, object_id);
    PRAGMA user_version = 6;
)sql"},
    {kPeopleIndex},
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

std::string databaseIn(const std::filesystem::path& folder) {
    makePrivateFolder(folder);
    const auto path = folder / "quimbly.sqlite";
    if (!std::filesystem::exists(path)) writePrivateFile(path, "");
    return path.string();
}

}  // namespace

std::optional<StoredValue> StoredValue::open(Database& db, const char* table, const char* column,
                                             int64_t row) {
    sqlite3_blob* handle = nullptr;
    const int result = sqlite3_blob_open(db.getHandle(), "main", table, column, row, 0, &handle);
    if (result == SQLITE_OK) return StoredValue(handle);
    sqlite3_blob_close(handle);
    // What the library says of a row that is not there.
    if (result == SQLITE_ERROR) return std::nullopt;
    throw SQLite::Exception(db.getHandle(), result);
}

StoredValue::~StoredValue() {
    if (handle_) sqlite3_blob_close(handle_);
}

size_t StoredValue::size() const {
    return static_cast<size_t>(sqlite3_blob_bytes(handle_));
}

void StoredValue::appendPiece(size_t offset, size_t length, std::string& to) const {
    const size_t before = to.size();
    to.resize(before + length);
    const int result =
        sqlite3_blob_read(handle_, to.data() + before, static_cast<int>(length), static_cast<int>(offset));
    if (result != SQLITE_OK) {
        to.resize(before);
        throw SQLite::Exception(sqlite3_errstr(result), result);
    }
}

void Store::requireRoom(const SQLite::Exception& failure) const {
    // SQLite tells a full disk by its own code, and a file past its size limit or a quota by the system's.
    const int code = failure.getErrorCode();
    if (code == SQLITE_FULL || (code == SQLITE_IOERR && meansDiskFull(sqlite3_system_errno(db_.getHandle()))))
        throw DiskFull();
}

Store::Store(const std::filesystem::path& folder, bool durable, Runtime& runtime)
    : runtime_(runtime), db_(databaseIn(folder), SQLite::OPEN_READWRITE, kBusyMilliseconds) {
    db_.exec(durable ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"
                     : "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY");
    upgradeSchema(db_, runtime_.now());
}

void upgradeSchema(Database& db, Time now) {
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > kSchemaVersion) throw std::runtime_error(db.getFilename() + " belongs to a newer server");
    const auto atomically = [&db](const auto& step) {
        SQLite::Transaction transaction(db);
        step();
        transaction.commit();
    };
    if (version == 0) {
        return atomically([&db] {
            db.exec(kSchema);
            db.exec(kPeopleIndex);
        });
    }
    // A stop between two steps leaves the one before whole, which the next start takes up.
    for (int from = version; from < kSchemaVersion; ++from) {
        const Upgrade& upgrade = kUpgrades[from - 1];
        atomically([&] {
            db.exec(upgrade.sql);
            if (upgrade.data) upgrade.data(db, now);
        });
    }
}

}  // namespace quimbly::server
