// On a machine without a camera, a photo is a picture file that the user chooses.

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/desktop_test.h"
#include "platform/system/toolkit_language.h"
#include "platform/window/phone_window.h"
#include "platform/window/qt_camera.h"
#include "world/headless_device.h"

namespace quimbly {
namespace {

using testing::ElementsAre;
using testing::Pair;

// Every test first finds out, with a request of its own, which dialog this machine shows, and is
// skipped unless it is the file chooser.
class PictureFile : public DesktopTest {
protected:
    void SetUp() override {
        window_.show();
        // Where there is a camera, its viewfinder comes instead.
        camera_.takePhoto([](PictureRef) {});
        QDialog* dialog = nullptr;
        ASSERT_TRUE(runUntil([&] { return (dialog = window_.findChild<QDialog*>()) != nullptr; }));
        const bool chooser = qobject_cast<QFileDialog*>(dialog) != nullptr;
        dialog->reject();
        // Lets the rejected dialog finish closing, so that the test starts without a request under
        // way.
        QApplication::processEvents();
        if (!chooser) GTEST_SKIP() << "this machine has a camera";
    }

    /// Writes `bytes` to a file of that name, and gives its path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = directory_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    /// Asks for a photo, and gives the dialog once it shows.
    QFileDialog* open(std::function<void(PictureRef)> done) {
        camera_.takePhoto(std::move(done));
        QFileDialog* dialog = nullptr;
        EXPECT_TRUE(runUntil([&] {
            // A dialog that was closed but not yet deleted is still a child of the window, so only
            // a visible one counts as the new one.
            for (QFileDialog* open : window_.findChildren<QFileDialog*>()) {
                if (open->isVisible()) dialog = open;
            }
            return dialog != nullptr;
        }));
        return dialog;
    }

    /// Asks for a photo, and answers the dialog with `path`, or cancels it for an empty one.
    std::optional<PictureRef> choose(const QString& path) {
        // Empty means that no answer came, while a null picture inside means that the answer was
        // "none".
        std::optional<PictureRef> photo;
        QFileDialog* dialog = open([&photo](PictureRef picture) { photo = std::move(picture); });
        if (!dialog) return std::nullopt;
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // As a user would type it.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
            // QFileDialog makes accept protected, but it is public in QDialog and virtual, so the
            // cast still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        }
        runUntil([&] { return photo.has_value(); });
        return photo;
    }

    // Declared before the camera, which is built on it and so must be destroyed first.
    PhoneWindow window_{{320, 480}, {640, 960}};
    QtCamera camera_{window_};
};

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(PictureFile, TheChosenOneIsThePhotoAtItsOwnSizeAndThePressThatAskedEnds) {
    sim::EventLoop loop;
    sim::HeadlessDevice phone(loop, {});
    Engine engine(phone.device, {320, 480});
    window_.attach(engine);
    // Wider than the stage's shape on purpose. 960 / 480 gives two pixels to the unit, the stage
    // then takes 640 of the 840 pixels, and 100 are left on either side. The press at (120, 41) is
    // thus at ((120 - 100) / 2, 41 / 2) = (10, 20.5) on the stage.
    window_.resize(840, 960);
    std::vector<std::pair<Press::Phase, Point>> presses;
    engine.overlay.addHitArea(engine.stage.bounds()).onPress([&](const Press& press) {
        presses.emplace_back(press.phase, press.position);
        return true;
    });
    const QPointF at{120, 41};
    QMouseEvent down(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Delivered before sendEvent returns, so the press has begun when the photo is asked for. No
    // release follows: the cancelled phase must come from the request itself.
    QApplication::sendEvent(&window_, &down);

    const auto photo = choose(write("wide.png", png(40, 30)));
    // The window belongs to the fixture and outlives the local engine, so it has to let go of it
    // before the test ends, also when an assertion below returns early.
    window_.detach();
    ASSERT_TRUE(photo && *photo);
    EXPECT_EQ((*photo)->size(), (Size{40, 30}));
    EXPECT_THAT(presses, ElementsAre(Pair(Press::Phase::Began, Point{10, 20.5}),
                                     Pair(Press::Phase::Cancelled, Point{10, 20.5})));
}

TEST_F(PictureFile, ACancelOrAFileThatIsNoPictureGivesNone) {
    const QString picture = write("real.png", png(8, 8));
    // The empty path cancels the dialog; the two files have a picture's name but no picture's
    // bytes.
    for (const QString& path : {QString(), write("fake.png", "no picture at all"), write("empty.jpg", "")}) {
        const auto photo = choose(path);
        ASSERT_TRUE(photo.has_value()) << path.toStdString();
        EXPECT_EQ(*photo, nullptr) << path.toStdString();
    }
    // After three failures the same camera still takes a real picture. Here no answer and a null
    // one both count as failure.
    EXPECT_NE(choose(picture).value_or(nullptr), nullptr);
}

TEST_F(PictureFile, ItSpeaksThePhonesLanguage) {
    struct Case {
        Language language;
        QString cancel, lookIn;
    };
    for (const auto& [language, cancel, lookIn] :
         {Case{Language::English, "Cancel", "Look in:"}, Case{Language::Dutch, "Annuleren", "Zoeken in:"},
          Case{Language::Spanish, "Cancelar", "Ver en:"}}) {
        // Installed before the dialog opens, because Qt looks up the dialog's texts while building
        // it, and gone again at the end of the round.
        const ToolkitLanguage toolkit(language);
        // Qt's own texts are English, so that language needs no translation.
        EXPECT_EQ(toolkit.installed(), language != Language::English);
        QFileDialog* dialog = open([](PictureRef) {});
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(), cancel);
        EXPECT_EQ(dialog->findChild<QLabel*>("lookInLabel")->text(), lookIn);
        dialog->reject();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace quimbly
