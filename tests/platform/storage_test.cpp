#include <sys/resource.h>

#include <QFileInfo>
#include <csignal>

#include "platform/desktop_test.h"
#include "platform/system/keychain.h"
#include "platform/system/profile.h"

namespace quimbly {
namespace {

using Storage = DesktopTest;
using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(Storage, FilesKeepTheirBytesEachInItsOwnFolder) {
    const std::string bytes("a\0\xff\r\n", 5);
    ASSERT_TRUE(files_.write({Folder::Temporary, "a.jpg"}, bytes));
    ASSERT_TRUE(files_.move({Folder::Temporary, "a.jpg"}, {Folder::Documents, "b.jpg"}));
    EXPECT_EQ(files_.read({Folder::Documents, "b.jpg"}), bytes);
    EXPECT_TRUE(QFileInfo::exists(directory_.filePath("profile/documents/b.jpg")));
    EXPECT_THAT(files_.list(Folder::Temporary), IsEmpty());
    EXPECT_FALSE(files_.exists({Folder::Caches, "b.jpg"}));
    EXPECT_FALSE(files_.read("profile")) << "a directory is no file";
}

TEST_F(Storage, AFullDiskLeavesTheOldFileAndNoLitter) {
    const File list{Folder::Documents, "list.json"};
    ASSERT_TRUE(files_.write(list, "old"));

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tiny{100, usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool buffered = files_.write(list, std::string(200, 'x'));
    const bool direct = files_.write(list, std::string(1 << 20, 'x'));
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(buffered || direct);
    EXPECT_EQ(files_.read(list), "old");
    EXPECT_THAT(files_.list(Folder::Documents), ElementsAre("list.json"));
}

TEST_F(Storage, EachProfileKeepsAPrivatePushTokenOfItsOwn) {
    const auto open = [&](const char* name) {
        return Profile::open(directory_.filePath(name).toStdString());
    };
    const Profile first = open("one");
    EXPECT_EQ(first.pushToken.size(), 64u);
    EXPECT_EQ(open("one").pushToken, first.pushToken);
    EXPECT_NE(open("two").pushToken, first.pushToken);
    EXPECT_FALSE(QFileInfo(first.path + "/push-token").permissions() & (QFile::ReadGroup | QFile::ReadOther));
}

TEST_F(Storage, WithoutAKeyringASecretLastsForOneRun) {
    {
        Keychain run(directory_.path());
        run.write("password", "secret");
        run.write("token", "other");
        run.remove("token");
        EXPECT_EQ(run.read("password"), "secret");
        EXPECT_EQ(run.read("token"), std::nullopt);
    }
    EXPECT_EQ(Keychain(directory_.path()).read("password"), std::nullopt);
}

}  // namespace
}  // namespace quimbly
