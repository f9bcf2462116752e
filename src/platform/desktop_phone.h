/*
 * Owns the desktop's services, gathers them into one device and runs the app on it. The
 * constructor shows the window and raises the Start event, later changes of the application's
 * state become Resume and Suspend, and the destructor closes the scenes.
 */
#pragma once

#include "app/app.h"
#include "platform/command_line.h"
#include "platform/paint/qt_graphics.h"
#include "platform/system/desktop_system.h"
#include "platform/system/disk_files.h"
#include "platform/system/keychain.h"
#include "platform/system/profile.h"
#include "platform/system/qt_clock.h"
#include "platform/system/qt_http.h"
#include "platform/system/qt_workers.h"
#include "platform/system/sdl_audio.h"
#include "platform/system/shake_sensor.h"
#include "platform/system/toolkit_language.h"
#include "platform/window/alert_queue.h"
#include "platform/window/phone_window.h"
#include "platform/window/qt_camera.h"
#include "platform/window/qt_keyboard.h"

namespace quimbly {

/// The app on the real device, in a window. It runs while Qt's event loop does.
class DesktopPhone {
public:
    DesktopPhone(const LaunchOptions& options, const Profile& profile);
    ~DesktopPhone();

private:
    // Ignores a state that is already in force, so a repeated activation raises no second Resume.
    void setActive(bool active);

    const Size screen_;
    // Members are built in the order declared: files_ has to precede audio_ and graphics_, window_
    // whatever takes it, and device_ the app.
    Keychain credentials_;
    QtClock clock_;
    DiskFiles files_;
    QtHttp http_;
    SdlAudio audio_{files_};
    PhoneWindow window_;
    QtGraphics graphics_{files_, window_.pixelsPerUnit()};
    QtKeyboard keyboard_{window_};
    AlertQueue dialogs_{window_, keyboard_};
    QtCamera camera_{window_};
    DesktopSystem system_{window_};
    QtWorkers workers_;
    Device device_;

    App app_;
    ToolkitLanguage toolkitLanguage_;
    std::optional<ShakeSensor> shakeSensor_;
    bool suspended_ = false;
    Lifetime lifetime_;
};

}  // namespace quimbly
