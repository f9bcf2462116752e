/*
 * Answers requests for pictures, text sizes, captures and JPEGs with Qt. Resource files are read
 * and decoded on the calling thread and kept by name in a cache of limited size. Bytes handed to
 * `decode` go to a small pool of threads instead, and the result returns through the event loop of
 * the thread that made the object. Texts are measured by the class that also paints them, so
 * breaks and extent agree.
 */
#include "platform/paint/qt_graphics.h"

#include <QBuffer>
#include <QPainter>

#include "core/config.h"
#include "platform/paint/conversions.h"
#include "platform/paint/decoding_budget.h"
#include "platform/paint/painter.h"
#include "platform/paint/qt_picture.h"
#include "platform/paint/text_block.h"

namespace quimbly {
namespace {

/// Room for all that the live screen can have in flight, or every new item would be decoded anew.
constexpr qsizetype kDecodedBytes = 32 << 20;
/// A stranger chooses what is downloaded; no screen shows more of it than this.
constexpr double kMostDownloadedPixels = 2e6;
/// Decoding pictures from outside leaves the rest of the machine's cores to painting and to other apps.
constexpr int kDecoders = 2;

// Without a dot `rfind` gives the largest value, which `min` turns into the end of the name, so
// the suffix goes before ".png" in "ball.png" but after all of "ball".
std::string retinaName(std::string name) {
    return name.insert(std::min(name.rfind('.'), name.size()), config::kRetinaSuffix);
}

}  // namespace

QtGraphics::QtGraphics(const Files& files, double pixelsPerUnit)
    : files_(files), pixelsPerUnit_(pixelsPerUnit), decoded_(kDecodedBytes) {
    decoders_.setMaxThreadCount(kDecoders);
}

QtGraphics::~QtGraphics() {
    // Tasks reach `receiver_` through `this`, so they must finish first. A result still queued by
    // then goes with the receiver, and its `done` is not called.
    decoders_.waitForDone();
}

PictureRef QtGraphics::load(const File& file) {
    if (file.folder != Folder::Resources) return nullptr;
    const bool retina = pixelsPerUnit_ >= config::kRetinaScale;
    const PictureRef sharp = retina ? loadResource(retinaName(file.name), 2) : nullptr;
    return sharp ? sharp : loadResource(file.name, 1);
}

void QtGraphics::decode(const File&, std::string bytes, std::function<void(PictureRef)> done) {
    decoders_.start([this, bytes = std::move(bytes), done = std::move(done)] {
        PictureRef picture = withinDecodingBudget(bytes)
                                 ? decodePicture(QByteArray::fromStdString(bytes), 1, kMostDownloadedPixels)
                                 : nullptr;
        QMetaObject::invokeMethod(
            &receiver_, [done, picture = std::move(picture)] { done(picture); }, Qt::QueuedConnection);
    });
}

PictureRef QtGraphics::loadResource(const std::string& name, int density) {
    const QString key = QString::fromStdString(name);
    if (const PictureRef* kept = decoded_.object(key)) return *kept;
    const auto bytes = files_.read(name);
    return bytes ? keep(key, decodePicture(QByteArray::fromStdString(*bytes), density)) : nullptr;
}

PictureRef QtGraphics::keep(const QString& key, PictureRef picture) {
    // The cache deletes its reference at once if the picture costs more than the whole cache,
    // hence the return of the parameter. A failed decode is not kept and is tried again next time.
    if (picture) decoded_.insert(key, new PictureRef(picture), QtPicture::imageOf(*picture).sizeInBytes());
    return picture;
}

Size QtGraphics::measure(const TextShape& text) {
    return TextBlock(text).extent();
}

PictureRef QtGraphics::capture(const Node& node, Box region) {
    const double scale = pixelsPerUnit_;
    QImage image(toPixels(Size{region.width() * scale, region.height() * scale}), QImage::Format_RGB32);
    // Qt gives a null image for an empty size or when memory cannot be had.
    if (image.isNull()) return nullptr;
    Painter().paint(node, region, image);
    return std::make_shared<QtPicture>(image);
}

std::string QtGraphics::encodeJpeg(const Picture& picture, Size pixels, double quality) {
    QImage opaque(toPixels(pixels), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(
        0, 0,
        QtPicture::imageOf(picture).scaled(opaque.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QBuffer jpeg;
    opaque.save(&jpeg, "jpeg", std::clamp(qRound(quality * 100), 0, 100));
    return jpeg.data().toStdString();
}

}  // namespace quimbly
