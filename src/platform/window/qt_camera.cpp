#include "platform/window/qt_camera.h"

#include <QCamera>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/paint/qt_picture.h"

namespace quimbly {
namespace {

/// A live preview with a shutter.
class Viewfinder final : public QDialog {
public:
    explicit Viewfinder(QWidget* window) : QDialog(window) {
        preview_.setFixedSize(400, 300);
        preview_.setAlignment(Qt::AlignCenter);
        preview_.setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(&preview_);
        layout->addWidget(&buttons_);

        QPushButton* shutter = buttons_.button(QDialogButtonBox::Ok);
        shutter->setEnabled(false);
        connect(&buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(&buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(&camera_, &QCamera::errorOccurred, this, [this] { preview_.setText(camera_.errorString()); });
        connect(&sink_, &QVideoSink::videoFrameChanged, this, [this, shutter](const QVideoFrame& frame) {
            if (!frame.isValid()) return;
            latest_ = frame.toImage();
            shutter->setEnabled(!latest_.isNull());
            // People expect to see themselves as in a mirror.
            preview_.setPixmap(QPixmap::fromImage(
                latest_.scaled(preview_.size(), Qt::KeepAspectRatio).mirrored(true, false)));
        });
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        camera_.start();
    }

    PictureRef picture() const { return std::make_shared<QtPicture>(latest_); }

private:
    QLabel preview_;
    QDialogButtonBox buttons_{QDialogButtonBox::Ok | QDialogButtonBox::Cancel};
    QImage latest_;
    QVideoSink sink_;
    QCamera camera_;
    QMediaCaptureSession session_;
};

class PictureChooser final : public QFileDialog {
public:
    explicit PictureChooser(QWidget* window) : QFileDialog(window) {
        setOption(DontUseNativeDialog);
        setFileMode(ExistingFile);
        setNameFilter("*.jpg *.jpeg *.png *.gif");
    }

    PictureRef picture() const {
        constexpr qint64 kMostBytes = 64 << 20;
        QFile file(selectedFiles().value(0));
        return file.open(QIODevice::ReadOnly) ? decodePicture(file.read(kMostBytes)) : nullptr;
    }
};

template <class Dialog>
void ask(QWidget& window, std::function<void(PictureRef)> done) {
    auto* dialog = new Dialog(&window);
    dialog->setWindowTitle("Quimbly");
    QObject::connect(dialog, &QDialog::finished, [dialog, &window, done = std::move(done)](int result) {
        dialog->deleteLater();
        window.activateWindow();
        done(result == QDialog::Accepted ? dialog->picture() : nullptr);
    });
    dialog->open();
    dialog->activateWindow();
}

}  // namespace

void QtCamera::takePhoto(std::function<void(PictureRef)> done) {
    // The dialog would keep the end of the press that asked for it.
    window_.cancelPress();
    if (QMediaDevices::videoInputs().isEmpty()) return ask<PictureChooser>(window_, std::move(done));
    ask<Viewfinder>(window_, std::move(done));
}

}  // namespace quimbly
