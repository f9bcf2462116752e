/*
 * Creates the one QApplication that the tests of a process share, and waits on its event loop by
 * polling.
 */
#include "platform/desktop_test.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace quimbly {

bool runUntil(const std::function<bool()>& done, Millis limit) {
    const QDeadlineTimer deadline(limit);
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (done() || deadline.hasExpired()) loop.quit();
    });
    poll.start(1ms);
    loop.exec();
    // Asked once more after the loop, so `done` must bear being called again after it has held.
    return done();
}

void DesktopTest::SetUpTestSuite() {
    if (qApp) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // Static, because QApplication keeps a reference to it.
    static int argc = 1;
    new QApplication(argc, &program_invocation_name);
}

}  // namespace quimbly
