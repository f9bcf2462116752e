/*
 * Exercises the storage of photos in both places: pictures for a vesk go to the cloud under a name
 * made unique, and profile photos go to the file server, where a second step renames them to the
 * user's own name. The helpers turn the callbacks of the file server's client into plain return
 * values. Further tests cover who may delete or rename a photo, how long it lasts and how much one
 * user may store. The last fixture puts the storage on a small disk, which its test fills and then
 * clears.
 */
#include "cloud/cloud_test.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

namespace quimbly::test {
namespace {

using CloudPhotos = CloudTest;

// The length is given because the third byte is zero, where a plain C string would end: 5 bytes, 7
// of text with its blanks, and 2 at the end make 14. The line break and the high bytes would
// reveal any treatment of the photo as text.
const std::string kJpeg("\xFF\xD8\0\r\n photo \xFF\xD9", 14);

/// Empty when it was refused.
std::string uploadProfilePhoto(User& user, const std::string& bytes) {
    // Unset means no answer yet, while an empty string means refused. The callback writes to this
    // local variable, so the function must not return before it has run.
    std::optional<std::string> path;
    FileServerClient(user.engine.network, user.settings, user.cloud)
        .uploadJpeg(user.id + ".jpg", bytes, [&](const auto& stored) { path = stored.value_or(""); });
    waitUntil([&] { return path.has_value(); });
    return *path;
}

// Tells whether the server accepted the move. The source is a path as uploadProfilePhoto returns
// it, the target a bare file name.
bool rename(User& user, const std::string& from, const std::string& to) {
    std::optional<bool> renamed;
    FileServerClient(user.engine.network, user.settings, user.cloud)
        .rename(from, to, [&](const HttpResponse& response) { renamed = response.ok(); });
    waitUntil([&] { return renamed.has_value(); });
    return *renamed;
}

TEST_F(CloudPhotos, APhotoInAVeskIsThereUntilItsReceiverDeletesIt) {
    User &ann = newUser(), &bob = newUser();
    const Json copy = ann.call(&CloudClient::uploadJpeg, "pic1234.jpg", kJpeg).body;
    // The same name and bytes once more, to show that the copies are stored apart: deleting the
    // first must leave this one.
    const Json other = ann.call(&CloudClient::uploadJpeg, "pic1234.jpg", kJpeg).body;
    EXPECT_THAT(textOr(copy.at("name")), testing::MatchesRegex("[0-9a-f]{32}_pic1234\\.jpg"));
    EXPECT_EQ(bob.exchange({.url = copy.at("url")}).body, kJpeg);

    // Deleting succeeds for a name that has just gone, one that was never stored and one that is
    // malformed, so a phone can repeat the call without harm. It is Bob, not the uploader Ann, who
    // deletes.
    for (const Json& name : {copy.at("name"), copy.at("name"), Json("pic1234.jpg"), Json("%")}) {
        EXPECT_EQ(bob.run("deletepic", {{"filename", name}}).code, kOk);
    }
    EXPECT_EQ(bob.exchange({.url = copy.at("url")}).status, 404);
    EXPECT_EQ(bob.exchange({.url = other.at("url")}).body, kJpeg);
}

// Where a photo lasts only seconds, as the script that runs these tests against Parse Server has it.
TEST_F(CloudPhotos, OnlyTheRowsOfItsOwnerKeepAPhoto) {
    const char* const lifetime = std::getenv("QUIMBLY_PHOTO_LIFETIME");
    if (!lifetime) GTEST_SKIP() << "How long a photo lasts in this installation is not known.";
    User &ann = newUser(), &bob = newUser(), &carmen = newUser();
    const Json anns = ann.call(&CloudClient::uploadJpeg, "pic.jpg", kJpeg).body;
    const Json kept = ann.call(&CloudClient::uploadJpeg, "pic.jpg", kJpeg).body;
    const Json bobs = bob.call(&CloudClient::uploadJpeg, "pic.jpg", kJpeg).body;
    // Builds a mail row to Carmen whose events name the given photos in "mlastmove", which is how
    // a row keeps a photo.
    const auto mailShowing = [&](const User& from, const std::vector<Json>& photos) {
        Json events = Json::array();
        for (const Json& photo : photos)
            events.push_back({{"mid", "url"}, {"maction", "F"}, {"mlastmove", photo.at("name")}});
        return Json{{"userObjId", carmen.id},
                    {"fbUser", carmen.tag},
                    {"fromObjId", from.id},
                    {"fromFbUser", from.tag},
                    {"fromUsername", from.username},
                    {"message", "mail"},
                    {"handled", "N"},
                    {"tmhandled", "N"},
                    {"time", 1},
                    {"veskmail", events}};
    };
    // Bob's row names Ann's first photo beside his own, but he did not upload it, so it must
    // expire all the same. Ann's own row below keeps her second one.
    EXPECT_EQ(bob.create("RecentVesk", mailShowing(bob, {anns, bobs})).code, kOk);
    EXPECT_EQ(ann.create("RecentVesk", mailShowing(ann, {kept})).code, kOk);
    std::this_thread::sleep_for(std::chrono::seconds(std::stoi(lifetime) + 1));

    EXPECT_EQ(carmen.exchange({.url = anns.at("url")}).status, 404);
    EXPECT_EQ(carmen.exchange({.url = kept.at("url")}).body, kJpeg);
    EXPECT_EQ(carmen.exchange({.url = bobs.at("url")}).body, kJpeg);
}

TEST_F(CloudPhotos, BadUploadsAreRefused) {
    User& ann = newUser();
    EXPECT_EQ(ann.call(&CloudClient::uploadJpeg, "pic.jpg", "").code, kFileNotSaved);
    EXPECT_EQ(ann.call(&CloudClient::uploadJpeg, "a<b.jpg", kJpeg).code, kBadFileName);
    // One byte above 4 MiB. Any failure will do here, so the code is only compared with kOk.
    EXPECT_NE(ann.call(&CloudClient::uploadJpeg, "pic.jpg", std::string((4 << 20) + 1, 'x')).code, kOk);
}

TEST_F(CloudPhotos, WhatAUserStoresAtOnceIsBounded) {
    User &ann = newUser(), &bob = newUser();
    // Eight of these take 33,553,632 bytes, 800 short of 32 MiB. The small photo of 1000 bytes
    // that follows is therefore refused, although it is far below the limit for one upload.
    const std::string large((4 << 20) - 100, 'p');
    std::vector<Json> stored;
    for (int n = 0; n < 8; ++n) stored.push_back(ann.call(&CloudClient::uploadJpeg, "pic.jpg", large).body);
    EXPECT_THAT(column(Json(stored), "name"), testing::Each(testing::Not(testing::IsEmpty())));
    // Small, so that a refusal from the header reaches the phone before it has sent the photo.
    EXPECT_EQ(ann.call(&CloudClient::uploadJpeg, "pic.jpg", std::string(1000, 'p')).code, kFileNotSaved);
    const Json bobs = bob.call(&CloudClient::uploadJpeg, "pic.jpg", large).body;
    EXPECT_EQ(bob.exchange({.url = bobs.at("url")}).body, large) << "Ann's photos take none of Bob's room";
    // A photo goes once it has been shown, and makes room for another.
    bob.resultOf("deletepic", {{"filename", stored[0].at("name")}});
    EXPECT_EQ(ann.call(&CloudClient::uploadJpeg, "pic.jpg", large).code, kOk);
}

TEST_F(CloudPhotos, AProfilePhotoIsOnesOwnUploadUnderOnesOwnName) {
    User &ann = newUser(), &bob = newUser();
    const std::string name = ann.id + ".jpg";
    const std::string url = FileServerClient(bob.engine.network, settings_, bob.cloud).fileUrl(name);
    EXPECT_EQ(bob.exchange({.url = url}).status, 404);
    // The second round shows that a rename replaces the photo already under that name, and that
    // the new bytes are served at the same address.
    for (const std::string& bytes : {std::string("an older photo"), kJpeg}) {
        EXPECT_TRUE(rename(ann, uploadProfilePhoto(ann, bytes), name));
        EXPECT_EQ(bob.exchange({.url = url}).body, bytes);
    }

    const std::string bobs = uploadProfilePhoto(bob, "not Ann");
    // Three moves that must fail: Bob's upload to Ann's name, Bob's upload claimed by Ann for her
    // own name, and Ann's finished photo taken by Bob for his. The check after them proves that
    // her photo was left untouched.
    EXPECT_FALSE(rename(bob, bobs, name));
    EXPECT_FALSE(rename(ann, bobs, name));
    EXPECT_FALSE(rename(bob, "files/" + name, bob.id + ".jpg"));
    EXPECT_EQ(bob.exchange({.url = url}).body, kJpeg);

    EXPECT_EQ(uploadProfilePhoto(stranger(), kJpeg), "");
    // A user made under another mcApiKey is refused as well, even with an account.
    settings_.mcApiKey = freshWord();
    EXPECT_EQ(uploadProfilePhoto(newUser(), kJpeg), "");
}

TEST_F(CloudPhotos, OnlyAUsersNewestUploadsWaitForTheirName) {
    User &ann = newUser(), &bob = newUser();
    const FileServerClient files(bob.engine.network, settings_, bob.cloud);
    const std::string bobs = uploadProfilePhoto(bob, "bob's");
    std::vector<std::string> uploads;
    // With four uploads waiting, the oldest is dropped and the other three stay. Bob's earlier one
    // survives, since each user's uploads are counted apart.
    for (int i = 0; i < 4; ++i) uploads.push_back(uploadProfilePhoto(ann, "upload " + std::to_string(i)));
    const auto fetched = [&](const std::string& path) {
        // fileUrl() takes a bare name, so the part up to the first slash is cut off. Without a
        // slash, find() gives npos, which plus 1 wraps to 0 and leaves the path whole.
        return bob.exchange({.url = files.fileUrl(path.substr(path.find('/') + 1))}).status;
    };
    EXPECT_EQ(fetched(uploads[0]), 404);
    EXPECT_FALSE(rename(ann, uploads[0], ann.id + ".jpg"));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(fetched(uploads[i]), 200) << i;
    EXPECT_EQ(fetched(bobs), 200);
    EXPECT_TRUE(rename(ann, uploads[3], ann.id + ".jpg"));
}

TEST_F(CloudPhotos, TheFileServerIsReachedOverTlsWhenTheCloudIs) {
    settings_.cloudUrl = "https://cloud.example.org/parse/1";
    settings_.mcAppId = "files.example.org";
    User& ann = stranger();
    // The scheme follows cloudUrl while the host comes from mcAppId.
    EXPECT_EQ(FileServerClient(ann.engine.network, settings_, ann.cloud).fileUrl("a.jpg"),
              "https://files.example.org/files/a.jpg");
}

/// With the photos on a small disk that the test can fill: for a quimbly-server of its own, the disk of all
/// its data; for another, the one that QUIMBLY_TEST_SMALL_DISK names, as the script that runs these tests
/// against Parse Server gives the photos' table.
class CloudFullDisk : public CloudTest {
protected:
    void SetUp() override {
        if (const char* const given = std::getenv("QUIMBLY_TEST_SMALL_DISK")) {
            disk_ = given;
        } else if (ownServer_) {
            // The directory must exist to be mounted on. The new disk then hides what the server
            // wrote there, so the server has to restart to set up its data on it, and the settings
            // are read again after that.
            std::filesystem::create_directories(ownServer_->dataDir());
            if (mount("quimbly", ownServer_->dataDir().c_str(), "tmpfs", 0, "size=64m") != 0)
                GTEST_SKIP() << "cannot mount a small disk: " << std::strerror(errno);
            // Set only once the mount has succeeded, so that TearDown does not unmount after a
            // skip or when the disk was named from outside.
            mounted_ = true;
            ownServer_->restart();
            settings_ = readSettings(ownServer_->settingsFile());
            disk_ = ownServer_->dataDir();
        } else {
            GTEST_SKIP() << "no small disk to fill";
        }
    }
    void TearDown() override {
        if (!mounted_) return;
        // The server goes first, as it has files open on the disk. MNT_DETACH takes the mount away
        // even if something still holds it.
        ownServer_->kill();
        umount2(ownServer_->dataDir().c_str(), MNT_DETACH);
    }

    /// Takes all the room that is left.
    void fill() const {
        std::ofstream filler(disk_ / "filler", std::ios::binary);
        const std::string block(64 << 10, 'f');
        // The stream turns false at the first write that fails, which ends the loop. Its
        // destructor closes the file, so that makeRoom() can free the space.
        while (filler.write(block.data(), block.size())) {
        }
    }
    void makeRoom() const { std::filesystem::remove(disk_ / "filler"); }

    std::filesystem::path disk_;
    bool mounted_ = false;
};

TEST_F(CloudFullDisk, APhotoIsRefusedInPlainWordsUntilThereIsRoom) {
    User& ann = newUser();
    // As a real photo does not shrink much when stored.
    std::mt19937 random(7);
    std::string photo = "\xFF\xD8";
    for (int i = 0; i < 3'000'000; ++i) photo += static_cast<char>(random());
    const auto upload = [&] { return ann.forgeBody("POST", "/files/pic.jpg", photo); };
    EXPECT_EQ(upload().code, kOk);

    fill();
    // What a store had given up before may still hold one or two.
    Answer refused{kOk, {}};
    for (int i = 0; i < 8 && refused.code == kOk; ++i) refused = upload();
    EXPECT_EQ(refused.code, kDiskFull);
    EXPECT_EQ(refused.body["error"], "The server's disk is full. Try again later.");

    makeRoom();
    // The server must recover by itself once there is room, without a restart.
    EXPECT_EQ(upload().code, kOk);
}

}  // namespace
}  // namespace quimbly::test
