/*
 * Starts Qt without a display, then builds the files, the graphics on top of them and the image
 * that `paint` fills, each member relying on those declared before it.
 */
#pragma once

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/paint/painter.h"
#include "platform/paint/qt_graphics.h"
#include "platform/system/disk_files.h"

namespace quimbly::bench {

/// The real pictures, type and painter on a screen of 640 by 1136 pixels that needs no display.
class Offscreen {
public:
    static constexpr Size kContent{320, 568};
    static constexpr int kPixelsPerUnit = 2;

    // The comma sets the variable before the application is constructed, which is when Qt picks
    // its platform.
    Offscreen() : application_((qputenv("QT_QPA_PLATFORM", "offscreen"), argc_), &name_) {}

    Files& files() { return files_; }
    QtGraphics& graphics() { return graphics_; }
    void paint(const Stage& stage, Painter& painter) { painter.paint(stage, screen_); }

private:
    // Qt keeps references to these two, so they must outlive the application.
    int argc_ = 1;
    char* name_ = program_invocation_name;
    QGuiApplication application_;
    QTemporaryDir profile_;
    // `applicationDirPath` needs the application to exist already.
    DiskFiles files_{QCoreApplication::applicationDirPath() + "/..", profile_.path()};
    QtGraphics graphics_{files_, kPixelsPerUnit};
    QImage screen_{QSize(kContent.width, kContent.height) * kPixelsPerUnit, QImage::Format_RGB32};
};

}  // namespace quimbly::bench
