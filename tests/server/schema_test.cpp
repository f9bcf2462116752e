#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "backend_fixture.h"
#include "server/base/store.h"

namespace quimbly::server {
namespace {

/// A store that an older server left, upgraded by a start that is killed at some moment.
class Upgrade : public BackendFixture {
protected:
    Upgrade() {
        for (const char* name : {"pic1.jpg", "pic2.jpg"})
            photos_.push_back(send("POST", std::string("/parse/1/files/") + name, "photo", cloudHeaders(ann_))
                                  .json()
                                  .at("name"));
        backend_.reset();
        takeOutNewestVersion();
        std::filesystem::copy_file(database(), folder_ / "old.sqlite");
    }

    std::filesystem::path database() const { return folder_ / "data" / "quimbly.sqlite"; }

    /// Upgrades a copy of the old store in a child that is killed once SQLite has taken `steps` steps.
    /// True when the upgrade finished first.
    bool upgradeKilledAfter(int steps) {
        std::filesystem::remove(database().string() + "-wal");
        std::filesystem::remove(database().string() + "-shm");
        std::filesystem::copy_file(folder_ / "old.sqlite", database(),
                                   std::filesystem::copy_options::overwrite_existing);
        const pid_t child = fork();
        if (child == 0) {
            SQLite::Database db(database().string(), SQLite::OPEN_READWRITE);
            // A kill leaves what was written with the system, so nothing needs to wait for the disk.
            db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF");
            static int left;
            left = steps;
            sqlite3_progress_handler(
                db.getHandle(), 1, [](void*) { return --left == 0 ? (_exit(1), 0) : 0; }, nullptr);
            upgradeSchema(db, runtime_.now());
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    const Account ann_ = signUp("annabel", "Ann Abel");
    std::vector<std::string> photos_;
};

TEST_F(Upgrade, AKillAtAnyMomentLeavesTheOldSchemaOrTheNewWhole) {
    int steps = 1;
    for (; !upgradeKilledAfter(steps); steps += 7) {
        SQLite::Database db(database().string());
        const int version = db.execAndGet("PRAGMA user_version").getInt();
        ASSERT_THAT(version, AnyOf(4, 5, 6, 7)) << "killed after " << steps;
        if (version == 4) continue;
        // A photo without its time would be taken for one long due, and deleted with the next upload.
        EXPECT_EQ(db.execAndGet("SELECT count(*) FROM vesk_photos WHERE expires > 0").getInt(), 2)
            << "killed after " << steps;
    }
    EXPECT_GT(steps, 100) << "the upgrade took too few steps to be stopped within";
    restart();
    for (const std::string& photo : photos_) EXPECT_EQ(get("/parse/1/files/" + photo).body, "photo");
    // The people whom an older server kept are found, by a text long enough for the index and by a short one.
    const Account bob = signUp("bob");
    for (const char* text : {"n abe", "an"})
        EXPECT_EQ(run(bob, "getpersonsc", {{"qStr", text}}).size(), 1u) << text;
}

}  // namespace
}  // namespace quimbly::server
