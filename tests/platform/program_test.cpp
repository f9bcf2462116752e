/*
 * Runs the built program as a child process and judges it from outside, by its exit status, its
 * standard error and a folder it creates. The fixture writes three configuration files and makes
 * their folder the child's working directory, so that bare file names on the command line are
 * found there. One process object serves all starts of a test, so a run has to finish before the
 * next begins.
 */
#include <QFileInfo>
#include <QProcess>

#include "platform/desktop_test.h"

namespace quimbly {
namespace {

class Program : public DesktopTest {
protected:
    Program() {
        // Nothing listens on port 1.
        files_.write({Folder::Documents, "good.json"}, R"({"psAppId": "a", "psApiKey": "a", "publishKey": "a",
            "subscribeKey": "a", "pbAppId": "a", "pbSecretId": "a", "mcAppId": "127.0.0.1:1", "mcApiKey": "a",
            "cloudUrl": "http://127.0.0.1:1/1", "realtimeUrl": "http://127.0.0.1:1", "pushUrl": "http://127.0.0.1:1"})");
        files_.write({Folder::Documents, "broken.json"}, "{");
        files_.write({Folder::Documents, "empty.json"}, "{}");
        program_.setWorkingDirectory(directory_.filePath("profile/documents"));
    }

    void start(const QString& arguments) {
        program_.start(QUIMBLY_PROGRAM, QProcess::splitCommand(arguments));
    }

    QProcess program_;
};

TEST_F(Program, AMistakeIsOneLineAndStatusTwoEvenWithoutADisplay) {
    // Replaces the child's whole environment, so no DISPLAY or WAYLAND_DISPLAY gets through.
    program_.setEnvironment({"LANG=C.UTF-8"});
    // The second text has to occur in the complaint. 0x99999999999 takes 44 bits, too many for a
    // 32-bit window number.
    const std::pair<const char*, const char*> mistakes[] = {
        {"", "--config"},
        {"--config missing.json", "missing.json"},
        {"--config broken.json", "broken.json"},
        {"--config empty.json", "psAppId"},
        {"--config good.json --loud", "--loud"},
        {"--config good.json --screen 640", "--screen"},
        {"--config good.json --screen 0x99999999999", "--screen"},
        {"--config good.json --profile good.json", "profile"},
    };
    for (const auto& [arguments, named] : mistakes) {
        start(arguments);
        ASSERT_TRUE(program_.waitForFinished());
        const QByteArray complaint = program_.readAllStandardError();
        EXPECT_EQ(program_.exitCode(), 2) << arguments;
        EXPECT_EQ(complaint.count('\n'), 1) << complaint.data();
        EXPECT_THAT(complaint.data(), testing::HasSubstr(named));
    }
}

TEST_F(Program, StartsAndClosesCleanlyWhenTerminated) {
    start("--config good.json --profile phone --screen 320x480 -geometry +10+10");
    ASSERT_TRUE(
        runUntil([&] { return QFileInfo::exists(program_.workingDirectory() + "/phone/temporary"); }));
    // Still running after 300 ms is the pass here: the wait has to time out.
    EXPECT_FALSE(program_.waitForFinished(300));
    // Sends SIGTERM, which by default kills the process and gives CrashExit, so a normal exit
    // shows that the program handled it.
    program_.terminate();
    ASSERT_TRUE(program_.waitForFinished());
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace
}  // namespace quimbly
