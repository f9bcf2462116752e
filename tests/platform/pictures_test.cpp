// Pictures from outside the app, on the real decoder.

#include <QBuffer>
#include <QPainter>

#include "platform/desktop_test.h"
#include "platform/paint/painter.h"
#include "platform/paint/qt_graphics.h"
#include "platform/paint/qt_picture.h"
#include "support/hostile_pictures.h"

namespace quimbly {
namespace {

// QImage opens the buffer for writing by itself.
std::string encoded(const QImage& image, const char* format = "png") {
    QBuffer bytes;
    image.save(&bytes, format);
    return bytes.data().toStdString();
}

/// A PNG with `count` compressed text chunks before its end.
std::string withCompressedText(std::string png, int count) {
    std::string chunks;
    for (int index = 0; index < count; ++index) {
        // The keyword, its end, the method, and a little deflated text; the check is not read before.
        const std::string data = std::string("Comment\0\0\x78\x9C\x03\x00\x00\x00\x00\x01", 17);
        // A PNG chunk is a four-byte length with the highest byte first, a name, the data and a
        // four-byte check. The 17 bytes of data fit in the last byte of the length.
        chunks += std::string{0, 0, 0, static_cast<char>(data.size())} + "zTXt" + data + std::string(4, '\0');
    }
    // The closing chunk of a PNG has no data and takes 12 bytes: length, name and check. The notes
    // go right before it.
    return png.insert(png.size() - 12, chunks);
}

class OutsidePictures : public DesktopTest {
protected:
    /// What the decoder hands back, on the main thread, and whether it did so only later.
    std::pair<PictureRef, bool> decoded(const std::string& bytes) {
        // Empty until the callback has run; a null picture inside is an answer too, namely a
        // refusal.
        std::optional<PictureRef> result;
        graphics_.decode({Folder::Caches, "a.jpg"}, bytes, [&](PictureRef picture) { result = picture; });
        // Read before the event loop gets a turn, so it is false if decode() called back before it
        // returned.
        const bool later = !result;
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return {result.value_or(nullptr), later};
    }

    QtGraphics graphics_{files_, 2};
};

TEST_F(OutsidePictures, OnlyPicturesThatTakeBoundedWorkAreDecodedAndNeverInTheCallersFrame) {
    const std::string progressive = hostile::progressiveJpeg(64);
    // One colour at one bit a pixel packs into a small file, yet it opens up to four million
    // pixels: the number of bytes says little about the work.
    QImage bomb(2000, 2000, QImage::Format_Mono);
    bomb.fill(0);
    const QImage fine = hostile::colourful({40, 40});
    const std::string png = encoded(fine);
    // The cases come in pairs around a limit. The wide PNG shows that a long side alone is no
    // reason to refuse: 5000 by 2 is only 10000 pixels.
    const struct {
        const char* what;
        std::string bytes;
        bool shown;
    } kCases[] = {
        {"as an encoder makes it", progressive, true},
        {"with scans up to the cap", hostile::withEmptyScans(progressive, 64, 28), true},
        {"with more scans", hostile::withEmptyScans(progressive, 64, 1000), false},
        {"failing at its last scan", hostile::withEmptyScans(progressive, 64, 1000, 0, true), false},
        {"a JPEG of 30000 pixels square", hostile::hugeHeader("jpeg"), false},
        {"a PNG of 30000 pixels square", hostile::hugeHeader("png"), false},
        {"a PNG of 4 megapixels", encoded(bomb), false},
        {"a PNG with a note", withCompressedText(png, 1), true},
        {"a PNG with many notes", withCompressedText(png, 9), false},
        {"a wide PNG", encoded(hostile::colourful({5000, 2})), true},
        {"another format", encoded(fine, "xpm"), false},
        {"a cut PNG", png.substr(0, 50), false},
        {"nothing", "", false},
    };
    for (const auto& example : kCases) {
        const auto [picture, later] = decoded(example.bytes);
        EXPECT_EQ(picture != nullptr, example.shown) << example.what;
        // Refusals come later too, even for no bytes at all, so a caller never has its callback
        // run inside its own call.
        EXPECT_TRUE(later) << example.what;
    }
    EXPECT_EQ(decoded(progressive).first->size(), square(64));
    EXPECT_EQ(QtPicture::imageOf(*decoded(png).first).pixelColor(5, 5), QColor(Qt::magenta));
}

TEST_F(OutsidePictures, AFileWrittenAnewIsShownAnew) {
    Stage stage{graphics_, files_, square(100)};
    Painter painter;
    // Each call paints a frame, so polling with it also gives the stage the chance to take up a
    // picture that has since been decoded. Pixel 100 is unit 50, the centre of the picture.
    const auto colourAtCentre = [&] {
        QImage screen(200, 200, QImage::Format_RGB32);
        painter.paint(stage, screen);
        return screen.pixelColor(100, 100);
    };
    const File photo{Folder::Caches, "photo.png"};
    const auto fill = [](QColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        return encoded(image);
    };
    files_.write(photo, fill(Qt::red));
    stage.root().addImage(photo, {50, 50}, square(40));
    EXPECT_EQ(colourAtCentre(), QColor(Qt::white)) << "nothing until it is decoded";
    EXPECT_TRUE(runUntil([&] { return colourAtCentre() == QColor(Qt::red); }));

    // The same name with new contents. Nothing on the stage is touched, so the blue can only
    // appear if the write itself makes the old picture give way.
    files_.write(photo, fill(Qt::blue));
    EXPECT_TRUE(runUntil([&] { return colourAtCentre() == QColor(Qt::blue); }));
}

}  // namespace
}  // namespace quimbly
