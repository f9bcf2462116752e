/*
 * Checks what outlasts a call or a run: files in their folders, a profile's push token, and
 * secrets with and without a keyring. A second run is played by opening a profile or a Keychain
 * again on the same path, after the first Keychain has gone out of scope. The keyring test brings
 * up its own bus and keyring daemon and points this process at them through the environment, which
 * has to happen before the first Keychain is made.
 */
#include <sys/prctl.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>

#include "platform/desktop_test.h"
#include "platform/system/keychain.h"
#include "platform/system/profile.h"

namespace quimbly {
namespace {

using Storage = DesktopTest;
using testing::ElementsAre;
using testing::IsEmpty;

/// A message bus of its own with an unlocked keyring on it, both living in `home`, for a test in a process of
/// its own: the process keeps using the bus that it met first, and the keyring's client ends the process when
/// that bus goes away. So both run until the process ends.
class PrivateKeyring {
public:
    explicit PrivateKeyring(const QString& home) {
        const QString bus = QStandardPaths::findExecutable("dbus-daemon");
        const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (bus.isEmpty() || keyring.isEmpty() || !QDir().mkpath(home + "/data")) return;

        QProcess& busProcess = outlivingProcess();
        // The daemon prints its address on standard output once it can be reached, so the first
        // readable line is both the address and the sign to go on.
        busProcess.start(bus, {"--session", "--nofork", "--print-address=1"});
        if (!busProcess.waitForReadyRead(5000)) return;
        address_ = busProcess.readLine().trimmed();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("XDG_DATA_HOME", home + "/data");
        environment.insert("XDG_RUNTIME_DIR", home);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        QProcess& keyringProcess = outlivingProcess();
        keyringProcess.setProcessEnvironment(environment);
        keyringProcess.start(keyring, {"--foreground", "--unlock", "--components=secrets"});
        // The daemon reads the password up to the end of its input, so it would wait for ever if
        // the channel stayed open.
        keyringProcess.write("keyring password");
        keyringProcess.closeWriteChannel();
        // From here on this process, and the dbus-send that ready() starts, find the private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_);
    }

    /// Whether the keyring has taken its name on the bus.
    bool ready() const {
        // Stays empty when a daemon is not installed or the bus gave no address in time, so the
        // caller can skip at once.
        if (address_.isEmpty()) return false;
        // The daemon claims its name some time after it starts, hence the polling. NameHasOwner
        // only asks; it does not make the bus start a service.
        return runUntil(
            [] {
                QProcess ask;
                ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                        "string:org.freedesktop.secrets"});
                ask.waitForFinished();
                return ask.readAll().contains("boolean true");
            },
            10s);
    }

private:
    /// Never deleted, which would stop it; it stops with the test's process.
    static QProcess& outlivingProcess() {
        auto* process = new QProcess;
        // Runs in the child between fork and exec, and the setting survives exec. The kernel then
        // kills the daemon when its parent dies, even if the test crashes.
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        return *process;
    }

    QByteArray address_;
};

TEST_F(Storage, FilesKeepTheirBytesEachInItsOwnFolder) {
    // The length is given because a string made from the bare literal would end at the zero byte
    // and hold only "a".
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
    // Lowers only the soft limit, to 100 bytes. The hard limit stays, so the old value can be set
    // again below.
    const rlimit tiny{100, usual.rlim_max};
    // Passing the limit raises SIGXFSZ, which would end the test process; ignored, it lets the
    // write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    // 200 bytes may sit in a buffer and fail only when it is flushed, a later point than where a
    // write of 1 MiB is likely to fail.
    const bool buffered = files_.write(list, std::string(200, 'x'));
    const bool direct = files_.write(list, std::string(1 << 20, 'x'));
    // Restored before the checks, since their own output may go to a file that is under the same
    // limit.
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

TEST_F(Storage, AKeyringKeepsASecretForTheNextRunOfTheSameProfile) {
    PrivateKeyring keyring(directory_.filePath("keyring"));
    if (!keyring.ready()) GTEST_SKIP() << "needs dbus-daemon and gnome-keyring-daemon";
    {
        Keychain run(directory_.path());
        run.write("password", "secret");
        run.write("token", "other");
    }
    {
        Keychain run(directory_.path());
        EXPECT_EQ(run.read("password"), "secret");
        run.remove("token");
    }
    // The removal has to reach the keyring as well, and a Keychain on another path must not see
    // this one's password.
    EXPECT_EQ(Keychain(directory_.path()).read("token"), std::nullopt);
    EXPECT_EQ(Keychain(directory_.filePath("elsewhere")).read("password"), std::nullopt);
}

}  // namespace
}  // namespace quimbly
