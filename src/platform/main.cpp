#include <sys/eventfd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/desktop_phone.h"

namespace {

/// Makes SIGINT and SIGTERM close the app as its window's button does.
void quitOnSignals(QApplication& application) {
    static const int wakeUp = eventfd(0, EFD_CLOEXEC);
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
        notifier->setEnabled(false);
        QApplication::exit();
    });
    for (const int number : {SIGINT, SIGTERM}) std::signal(number, [](int) { eventfd_write(wakeUp, 1); });
}

int runPhone(const quimbly::LaunchOptions& options, const quimbly::Profile& profile) {
    const quimbly::DesktopPhone phone(options, profile);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("quimbly"));
    try {
        const auto options = quimbly::parseCommandLine(argc, argv);
        if (!options) return EXIT_SUCCESS;
        const auto profile = quimbly::Profile::open(options->profile);

        QApplication application(argc, argv);
        QApplication::setStyle("Fusion");
        quitOnSignals(application);
        // All is saved once the phone is gone, and tearing Qt down could wait for a keyring that hangs.
        std::quick_exit(runPhone(*options, profile));
    } catch (const quimbly::UsageError& error) {
        std::cerr << "quimbly: " << error.what() << '\n';
        return 2;
    }
}
