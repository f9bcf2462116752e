#include "server/base/store.h"

#include <iterator>
#include <stdexcept>

#include "server/base/disk.h"

namespace quimbly::server {
namespace {

constexpr int kSchemaVersion = 4;
constexpr int kBusyMilliseconds = 5000;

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
    -- length of `row`, which SQLite cannot tell without reading it.
    CREATE TABLE recent_vesks (
        position INTEGER PRIMARY KEY AUTOINCREMENT, receiver TEXT NOT NULL, sender TEXT NOT NULL,
        anonymous INTEGER NOT NULL, live_request INTEGER NOT NULL, row TEXT NOT NULL,
        bytes INTEGER NOT NULL DEFAULT 0);
    CREATE INDEX recent_vesks_by_receiver ON recent_vesks (receiver);
    CREATE TABLE groups (id TEXT PRIMARY KEY, row TEXT NOT NULL) WITHOUT ROWID;
    -- The members and invitees of each group, as its row lists them, so that who may read a group is known
    -- without reading it.
    CREATE TABLE group_people (
        group_id TEXT, user TEXT, member INTEGER NOT NULL, PRIMARY KEY (group_id, user)) WITHOUT ROWID;
    CREATE TABLE reports (id TEXT NOT NULL, row TEXT NOT NULL);

    CREATE TABLE vesk_photos (name TEXT PRIMARY KEY, bytes BLOB NOT NULL);
    -- An upload that has not been given its owner's name yet goes at `expires`.
    CREATE TABLE profile_photos (
        name TEXT PRIMARY KEY, owner TEXT NOT NULL, bytes BLOB NOT NULL, expires INTEGER);
    CREATE INDEX profile_photos_by_expiry ON profile_photos (expires) WHERE expires IS NOT NULL;

    -- A device is known by the fingerprint of its token.
    CREATE TABLE devices (device TEXT PRIMARY KEY, badge INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;
    CREATE TABLE tags (tag TEXT, device TEXT, PRIMARY KEY (tag, device)) WITHOUT ROWID;

    PRAGMA user_version = 4;
)sql";

/// From each version to the next.
constexpr const char* kUpgrades[] = {
    R"sql(
    ALTER TABLE recent_vesks ADD COLUMN bytes INTEGER NOT NULL DEFAULT 0;
    UPDATE recent_vesks SET bytes = length(CAST(row AS BLOB));
    PRAGMA user_version = 2;
)sql",
    // Uploads from before are long due.
    R"sql(
    ALTER TABLE profile_photos ADD COLUMN expires INTEGER;
    UPDATE profile_photos SET expires = 0 WHERE name <> owner || '.jpg';
    CREATE INDEX profile_photos_by_expiry ON profile_photos (expires) WHERE expires IS NOT NULL;
    PRAGMA user_version = 3;
)sql",
    // Invitees who do not exist only made a group longer to read.
    R"sql(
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
)sql",
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

std::string databaseIn(const std::filesystem::path& folder) {
    makePrivateFolder(folder);
    const auto path = folder / "quimbly.sqlite";
    if (!std::filesystem::exists(path)) writePrivateFile(path, "");
    return path.string();
}

}  // namespace

Store::Store(const std::filesystem::path& folder, bool durable, Runtime& runtime)
    : runtime_(runtime), db_(databaseIn(folder), SQLite::OPEN_READWRITE, kBusyMilliseconds) {
    db_.exec(durable ? "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"
                     : "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY");
    const int version = db_.execAndGet("PRAGMA user_version").getInt();
    if (version > kSchemaVersion) throw std::runtime_error(folder.string() + " belongs to a newer server");
    if (version == 0) atomically([](Database& db) { return db.exec(kSchema); });
    for (int from = version; from > 0 && from < kSchemaVersion; ++from) {
        atomically([from](Database& db) { return db.exec(kUpgrades[from - 1]); });
    }
}

}  // namespace quimbly::server
