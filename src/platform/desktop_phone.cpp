#include "platform/desktop_phone.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include "core/config.h"
#include "core/context.h"
#include "platform/paint/conversions.h"

namespace quimbly {
namespace {

/// A phone's proportions, as large as leaves room on the display for a title bar and a second phone.
Size defaultScreen() {
    constexpr Size kPhone{320, 568};
    const QScreen& display = *QGuiApplication::primaryScreen();
    const QSize room = display.availableSize();
    const double fit =
        std::min({0.92 * room.height() / kPhone.height, 0.48 * room.width() / kPhone.width, 1.5});
    // In eighths, which keeps both sides whole.
    const double scale = std::max(4.0, std::floor(fit * display.devicePixelRatio() * 8)) / 8;
    return {kPhone.width * scale, kPhone.height * scale};
}

DeviceInfo describeDevice(Size screen, const Profile& profile) {
    return {.platformName = "Desktop",
            .language = languageOf(QLocale::system()),
            .screenPixels = screen,
            .pushToken = profile.pushToken,
            .randomSeed = QRandomGenerator::system()->generate64()};
}

}  // namespace

DesktopPhone::DesktopPhone(const LaunchOptions& options, const Profile& profile)
    : screen_(options.screen.value_or(defaultScreen())),
      credentials_(profile.path),
      files_(QCoreApplication::applicationDirPath(), profile.path),
      window_(config::contentArea(screen_), toPixels(screen_)),
      device_{describeDevice(screen_, profile),
              clock_,
              files_,
              http_,
              graphics_,
              audio_,
              dialogs_,
              keyboard_,
              camera_,
              credentials_,
              system_,
              workers_},
      app_(device_, options.settings),
      toolkitLanguage_(app_.context().state.langnr) {
    window_.zoomed.listen(lifetime_, [this] { graphics_.setPixelsPerUnit(window_.pixelsPerUnit()); });
    window_.attach(app_.engine());
    window_.setWindowIcon(QIcon(QCoreApplication::applicationDirPath() + "/images/appicon.png"));
    window_.show();
    window_.activateWindow();

    // The state of the application and not of the window, so that the camera's dialog suspends nothing.
    QObject::connect(
        qGuiApp, &QGuiApplication::applicationStateChanged, &window_,
        lifetime_.guard([this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); }));
    // Looking for a sensor loads plug-ins, which the first screen need not wait for.
    QTimer::singleShot(1s, &window_,
                       [this] { shakeSensor_.emplace([this] { app_.engine().shaken.raise(); }); });
    app_.engine().appEvents.raise(AppEvent::Start);
}

DesktopPhone::~DesktopPhone() {
    window_.detach();
    window_.hide();
    // The screen's last words, such as a goodbye to the partner or an edited profile, get a moment to leave.
    app_.engine().scenes.close();
    QEventLoop lingering;
    QTimer::singleShot(300ms, &lingering, &QEventLoop::quit);
    lingering.exec();
}

void DesktopPhone::setActive(bool active) {
    if (active != suspended_) return;
    suspended_ = !active;
    app_.engine().appEvents.raise(active ? AppEvent::Resume : AppEvent::Suspend);
}

}  // namespace quimbly
