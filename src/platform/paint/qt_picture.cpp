/*
 * Decodes JPEG, PNG and GIF bytes into pictures with one of two 32-bit pixel formats, depending on
 * alpha. Format and dimensions are checked before the pixels are decoded. The reported size
 * follows from the file's own dimensions, even where the bitmap is reduced.
 */
#include "platform/paint/qt_picture.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/paint/conversions.h"

namespace quimbly {
namespace {

/// Larger pictures are kept reduced to this; no screen shows more of them.
constexpr QSize kLargestKept{2048, 2048};

}  // namespace

QtPicture::QtPicture(const QImage& image) : QtPicture(image, sizeOf(image.size())) {}

QtPicture::QtPicture(const QImage& image, Size size)
    : image_(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32)),
      size_(size) {}

PictureRef decodePicture(QByteArray bytes, int density, double mostPixels) {
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!QByteArrayList{"jpeg", "png", "gif"}.contains(reader.format())) return nullptr;

    QSize pixels = reader.size();
    // An unreadable size is empty too. The product is a double because 60000 by 60000 would
    // overflow an int.
    if (pixels.isEmpty() || 1.0 * pixels.width() * pixels.height() > mostPixels) return nullptr;
    if (pixels.boundedTo(kLargestKept) != pixels) {
        // A 10000 by 2 picture would scale to a height of 0, hence at least one pixel.
        reader.setScaledSize(pixels.scaled(kLargestKept, Qt::KeepAspectRatio).expandedTo({1, 1}));
    }
    // The reader gives the size before rotation, but `read` returns the turned image.
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) pixels.transpose();

    const QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<QtPicture>(image, sizeOf(pixels / density));
}

QImage clearImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace quimbly
