/*
 * Paints a stage into an image in memory and reads single pixels back. Most tests use the
 * fixture's one painter for all their frames, so whatever it keeps from one frame to the next is
 * tested too; a new painter gives the picture to compare with. Stage positions are in units, and
 * at the usual size a pixel's coordinates are twice those.
 */
#include "platform/paint/painter.h"

#include <QBuffer>
#include <QPainter>
#include <random>

#include "platform/desktop_test.h"
#include "platform/paint/qt_graphics.h"
#include "platform/paint/qt_picture.h"

namespace quimbly {
namespace {

constexpr Colour kRed = Colour::hex(0xff0000), kBlue = Colour::hex(0x0000ff);

// At a width of 40, columns 0 to 19 are `left` and 20 to 39 are `right`. The painter is a
// temporary and lets go of the image before it is returned.
QImage halves(QColor left, QColor right, QSize size = {40, 40}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
    return image;
}

/// A stage of 100 units square, painted at two pixels to the unit.
class Painting : public DesktopTest {
protected:
    QImage paintWith(Painter& painter, int side = 200) {
        // Its pixels start out undefined, so the painter has to fill them all, the bare background
        // included.
        QImage screen(side, side, QImage::Format_RGB32);
        painter.paint(stage_, screen);
        return screen;
    }
    QImage paintAfresh() {
        Painter fresh;
        return paintWith(fresh);
    }
    QColor at(int x, int y) { return paintWith(painter_).pixelColor(2 * x, 2 * y); }

    /// As one of the app's resources, which are shown at once.
    File stored(const char* name, const QImage& image) {
        // The format is named because most of these file names have no extension to tell it by.
        image.save(directory_.filePath(name), "png");
        return name;
    }

    QtGraphics graphics_{files_, 2};
    // Built on graphics_, so it has to stay below it.
    Stage stage_{graphics_, files_, square(100)};
    const Group root_ = stage_.root();
    Painter painter_;
};

TEST_F(Painting, AMaskShowsThePictureOnlyWhereItIsWhite) {
    root_.addRect(stage_.bounds(), {.fill = kBlue});
    const Image image = root_.addImage(stored("red", halves(Qt::red, Qt::red)), {50, 50}, square(80));
    EXPECT_EQ(at(60, 50), Qt::red);

    // The picture spans 10 to 90 and the mask, around the picture's centre, 30 to 70. Its white
    // half is 30 to 50: 40 lies in it, 60 in the black half, and 20 outside the mask, which hides
    // as black does.
    image.setMask(stored("mask", halves(Qt::white, Qt::black)), Box::around({}, square(40)));
    EXPECT_EQ(at(40, 50), Qt::red);
    EXPECT_EQ(at(60, 50), Qt::blue);
    EXPECT_EQ(at(20, 50), Qt::blue) << "beyond the mask";
}

TEST_F(Painting, AClipMovesWithItsGroupAndEndsWithIt) {
    const Group group = root_.addGroup({10, 10});
    group.setClip({0, 0, 30, 30});
    group.addCircle({0, 0}, 200, {.fill = kRed});
    root_.addRect({60, 60, 70, 70}, {.fill = kBlue});
    // The clip is in the group's own units: 0 to 30 in a group at 10 covers 10 up to but not
    // including 40.
    EXPECT_EQ(at(39, 39), Qt::red);
    EXPECT_EQ(at(40, 39), Qt::white);
    EXPECT_EQ(at(9, 20), Qt::white);
    EXPECT_EQ(at(65, 65), Qt::blue);
}

TEST_F(Painting, PicturesTurnScaleAndFade) {
    const Image image = root_.addImage(stored("two", halves(Qt::red, Qt::blue)), {50, 50}, square(40));
    image.setRotation(90);
    // A positive angle turns clockwise, which brings the left, red half to the top.
    EXPECT_EQ(at(50, 35), Qt::red);
    EXPECT_EQ(at(50, 65), Qt::blue);
    image.setRotation(0);
    for (const double scale : {1.1, 1.3, 1.7}) {
        image.setScale(scale);
        // The left edge of the scaled picture: at 1.3 it is 50 - 26 = 24, so 25 must be red and 22
        // still white.
        const int edge = qRound(50 - 20 * scale);
        EXPECT_EQ(at(edge + 1, 50), Qt::red);
        EXPECT_EQ(at(edge - 2, 50), Qt::white);
    }
    image.setAlpha(0.5);
    // Half red over white leaves half of the white's green, 127.5.
    EXPECT_NEAR(at(40, 50).green(), 128, 2);
}

TEST_F(Painting, ARuleIsOnePixelThickWhereverItLies) {
    // Half a unit thick and 9.1 apart, so at one pixel to the unit each rule starts at another
    // fraction of a pixel. Plain antialiasing would leave greys, which the count of pure black
    // pixels would miss.
    for (int i = 0; i < 10; ++i) root_.addRect({0, 5 + i * 9.1, 100, 5.5 + i * 9.1}, {.fill = kBlack});
    const QImage screen = paintWith(painter_, 100);
    int black = 0;
    for (int y = 0; y < 100; ++y) black += screen.pixelColor(50, y) == Qt::black;
    EXPECT_EQ(black, 10);
}

TEST_F(Painting, ALineHasRoundEndsAndDoesNotDarkenWhereItCrossesItself) {
    root_.addSketch().addLine({{20, 50}, {80, 50}, {50, 20}, {50, 80}}, kBlack.withAlpha(0.5), 10);
    // A width of 10 covers 45 to 55, and half black over white gives 127.
    EXPECT_NEAR(at(30, 54).red(), 127, 1);
    EXPECT_EQ(at(30, 55), Qt::white);
    EXPECT_EQ(at(50, 50), at(30, 50));
    EXPECT_EQ(at(16, 50), at(30, 50));
    // The round end has a radius of 5 around (20, 50). It reaches (16, 50), but this corner is
    // about 7 away, and only a square end would fill it.
    EXPECT_EQ(at(15, 45), Qt::white);
}

TEST_F(Painting, AKeptSketchEqualsAFreshOneAfterEveryChange) {
    // A fixed seed, so that a failing round can be repeated.
    std::mt19937 random(7);
    // Quarter units from -10 to 109.75, so that lines also run off the stage.
    const auto anywhere = [&] { return Point{random() % 480 / 4.0 - 10, random() % 480 / 4.0 - 10}; };
    const Sketch sketch = root_.addSketch();
    std::vector<Line> lines;
    for (int round = 0; round < 150; ++round) {
        for (int changes = 1 + random() % 3; changes > 0; --changes) {
            // One of the last eight lines at most: with three lines a draw of 7 becomes 7 % 3 = 1
            // and picks index 1. Removed and cleared lines stay in the list, and an empty Line
            // stands in before there are any, so changes to lines that are gone are tried as well.
            const Line some = lines.empty() ? Line() : lines[lines.size() - 1 - random() % 8 % lines.size()];
            switch (random() % 8) {
                case 0: some.remove(); break;
                case 1: some.toFront(); break;
                case 2:
                case 3:
                    lines.push_back(sketch.addLine({anywhere()}, Colour::hex(random()), 1 + random() % 12));
                    break;
                default: some.append(anywhere());
            }
        }
        if (round == 60) sketch.setPosition({7, 3});
        if (round == 100) sketch.clear();
        ASSERT_TRUE(paintWith(painter_) == paintAfresh()) << "round " << round;
    }
}

TEST_F(Painting, BandsOfTheScreenPaintedAtOnceMeetWithoutASeam) {
    // Translucent shapes, outlines, turned pictures and text show a seam best: a row painted twice
    // would be darker, and one left out would be blank. At 10.24 pixels to the unit most edges
    // also fall between pixels.
    root_.addRect({5, 5, 95, 60}, {.fill = kBlue.withAlpha(0.3), .outline = {kRed, 2}, .cornerRadius = 6});
    root_.addRect({0, 24, 100, 27}, {.fill = kBlack});
    root_.addImage(stored("two", halves(Qt::red, Qt::blue)), {50, 50}, square(60)).setRotation(33);
    root_.addCircle({30, 70}, 40, {.fill = kRed.withAlpha(0.5), .outline = {kBlack, 3}});
    root_.addCircle({70, 25}, 3, {.fill = kBlue});
    const Group faded = root_.addGroup({20, 20});
    faded.setClip({0, 0, 60, 40});
    faded.setAlpha(0.5);
    faded.addText("Painted in bands, all at once", {30, 30}, {.size = 9, .wrap = 40});
    root_.addSketch().addLine({{10, 10}, {90, 90}, {10, 90}}, kBlack, 6);

    // At 1024 pixels, the screen is seven bands of 142 or 213 rows.
    Painter alone(1), inBands(8);
    EXPECT_TRUE(paintWith(alone, 1024) == paintWith(inBands, 1024));
}

TEST_F(Painting, AbsurdCoordinatesSpoilNothingElse) {
    const Sketch sketch = root_.addSketch();
    const File picture = stored("red", halves(Qt::red, Qt::red));
    for (const double far : {1e9, -1e18, 1e300, HUGE_VAL, std::nan("")}) {
        sketch.addLine({{10, 10}, {far, 10}, {far, far}}, kRed, 4);
        sketch.addLine({{far, -far}, {-far, far}}, kRed, 4);
        root_.addImage(picture, {far, far}, square(50));
        root_.addCircle({far, 0}, 10, {.fill = kRed});
        root_.addText("far", {0, far}, {});
    }
    // The first line passes here on its way to 1e9, so it must still be drawn. The second runs
    // through the stage's corner only, far from the centre.
    EXPECT_EQ(at(90, 10), Qt::red);
    EXPECT_EQ(at(50, 50), Qt::white);
    // 200000 pixels wide, of which only the middle is in view.
    root_.addImage(picture, {50, 50}, square(1e5));
    EXPECT_EQ(at(50, 50), Qt::red);
}

TEST_F(Painting, TextWrapsWithinWordsAndStaysInsideWhatWasMeasured) {
    // Left of the stage, so that it is measured but adds no ink.
    const double oneLine = root_.addText("W", {-50, 0}, {.size = 10}).size().height;
    const Text text =
        root_.addText(std::string(15, 'W'), {90, 50}, {.size = 10, .align = Align::Right, .wrap = 60});
    // There is no space to break at, so the lines have to end inside the word.
    EXPECT_DOUBLE_EQ(text.size().height, 3 * oneLine);

    const QImage screen = paintWith(painter_);
    QRect ink;
    for (int i = 0; i < 200 * 200; ++i) {
        // Uniting an empty rectangle with another gives the other, so the box grows from the first
        // dark pixel.
        if (qGray(screen.pixel(i % 200, i / 200)) < 128) ink |= QRect(i % 200, i / 200, 1, 1);
    }
    EXPECT_NEAR(ink.right(), 180, 3);
    EXPECT_NEAR(ink.width(), 2 * text.size().width, 4);
    EXPECT_NEAR(ink.center().y(), 100, 3);
}

TEST_F(Painting, ACaptureHoldsOneGroupAndSurvivesAsAJpeg) {
    const Group group = root_.addGroup({20, 20}).addGroup();
    group.addRect({0, 0, 20, 40}, {.fill = kRed});
    root_.addRect(stage_.bounds(), {.fill = kBlue});
    // The box is in the stage's units: 20 to 60 there is 0 to 40 in the group, whose red fills the
    // left half. Forty units at two pixels each make 80.
    const PictureRef captured = group.capture({20, 20, 60, 60});
    EXPECT_EQ(captured->size(), square(80));

    const QImage jpeg =
        QImage::fromData(QByteArray::fromStdString(graphics_.encodeJpeg(*captured, square(32), 0.9)), "jpeg");
    ASSERT_EQ(jpeg.size(), QSize(32, 32));
    EXPECT_LT(jpeg.pixelColor(4, 16).blue(), 10);
    // The blue rectangle lies over the group but is not part of it, and the bare part turns white,
    // as a JPEG has no transparency.
    EXPECT_GT(jpeg.pixelColor(28, 16).green(), 245);
    EXPECT_LT(graphics_.encodeJpeg(*captured, square(300), 0.1).size(),
              graphics_.encodeJpeg(*captured, square(300), 1).size());
}

TEST_F(Painting, AFineScreenGetsTheRetinaTwinAtThePlainSize) {
    halves(Qt::red, Qt::red, {10, 10}).save(directory_.filePath("a.png"));
    halves(Qt::blue, Qt::blue, {20, 20}).save(directory_.filePath("a@2x.png"));
    // The twin takes over from 1.5 pixels to the unit. Its 20 pixels still count as a size of 10,
    // so the layout does not depend on the screen.
    for (const auto& [scale, colour] : {std::pair{1.49, Qt::red}, {1.5, Qt::blue}}) {
        graphics_.setPixelsPerUnit(scale);
        EXPECT_EQ(graphics_.load("a.png")->size(), square(10));
        EXPECT_EQ(QtPicture::imageOf(*graphics_.load("a.png")).pixelColor(0, 0), colour);
    }
}

}  // namespace
}  // namespace quimbly
