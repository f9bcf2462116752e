/*
 * Draws pictures, circles, rectangles and texts into bitmaps and keeps them in one cache of
 * limited size. Each kind builds a key from what shapes its pixels, and `findOrMake` runs the
 * drawing code only when the key is unknown. A circle's sizes are rounded before they enter its
 * key, so nearly equal circles share a stamp. A letter at the start of the key keeps the kinds
 * apart.
 */
#include "platform/paint/stamps.h"

#include <QPainter>

#include "platform/paint/conversions.h"
#include "platform/paint/qt_picture.h"
#include "platform/paint/text_block.h"

namespace quimbly {
namespace {

constexpr qsizetype kCacheBytes = 32 << 20;

/// Everything that a stamp's pixels depend on, as bytes. The parts must have no padding.
template <class... Parts>
QByteArray keyOf(const Parts&... parts) {
    QByteArray key;
    key.reserve((sizeof parts + ...));
    (key.append(reinterpret_cast<const char*>(&parts), sizeof parts), ...);
    return key;
}

QImage resized(const QImage& image, QSize size) {
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage frameOf(const ImageShape& image) {
    const QImage& sheet = QtPicture::imageOf(*image.picture);
    if (image.frames <= 1) return sheet;
    // Frames lie side by side: in a sheet 300 wide with 3 frames, frame 1 starts at column 100.
    const int width = std::max(1, sheet.width() / image.frames);
    return sheet.copy(image.frame * width, 0, width, sheet.height());
}

void applyMask(QImage& stamp, const Mask& mask, Size size) {
    const Point scale{stamp.width() / size.width, stamp.height() / size.height};
    const Point centre{stamp.width() / 2.0, stamp.height() / 2.0};
    // The mask's box is measured from the image's middle in content units. For an image 100 wide
    // stamped 200 wide, the scale is 2 and the middle 100, so a box from -25 to 25 covers 50 to
    // 150.
    const QRect place = toPixels(Transform::of(centre, 0, scale)(mask.box));
    const QImage& picture = QtPicture::imageOf(*mask.picture);

    QImage opacity(stamp.size(), QImage::Format_RGB32);
    // Brightness becomes opacity, so what the mask does not reach turns transparent.
    opacity.fill(Qt::black);
    {
        QPainter painter(&opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Only reducing needs better than the painter's own filter.
        painter.drawImage(place, resized(picture, place.size().boundedTo(picture.size())));
    }
    stamp.setAlphaChannel(opacity);
}

}  // namespace

void setPaint(QPainter& painter, Colour fill, Outline outline) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill.alpha > 0 ? QBrush(toQt(fill)) : QBrush());
    // A pen of width 0 would still draw a line one pixel wide in Qt, so having no outline needs
    // `NoPen`.
    painter.setPen(outline.width > 0 ? QPen(toQt(outline.colour), outline.width, Qt::SolidLine, Qt::SquareCap,
                                            Qt::MiterJoin)
                                     : QPen(Qt::NoPen));
}

int Stamps::textMargin(const TextShape& text, double scale) {
    return 1 + toPixel(text.fontSize * scale / 4);
}

Stamps::Stamps() : cache_(kCacheBytes) {}

template <class Make>
QImage Stamps::findOrMake(const QByteArray& key, Make make) {
    if (const QImage* found = cache_.object(key)) return *found;
    constexpr qsizetype kOverhead = 256;
    const QImage made = make();
    cache_.insert(key, new QImage(made), made.sizeInBytes() + key.size() + kOverhead);
    // `insert` deletes a stamp that costs more than the whole cache, so the local image is
    // returned; it shares its pixels with the cached one.
    return made;
}

QImage Stamps::image(const ImageShape& image, QSize pixels) {
    QByteArray key =
        keyOf('i', QtPicture::imageOf(*image.picture).cacheKey(), image.frames, image.frame, pixels);
    if (image.mask)
        key += keyOf(QtPicture::imageOf(*image.mask->picture).cacheKey(), image.mask->box, image.size);
    return findOrMake(key, [&] {
        // The frame is cut out first, or smooth scaling would mix in its neighbours.
        QImage stamp = resized(frameOf(image), pixels);
        if (image.mask) applyMask(stamp, *image.mask, image.size);
        return stamp;
    });
}

QImage Stamps::circle(const CircleShape& circle, double scale) {
    // In half pixels, so that a dot that shrinks goes through few stamps.
    const double diameter = toPixel(4 * circle.radius * scale) / 2.0;
    const Outline outline{circle.outline.colour, toPixel(2 * circle.outline.width * scale + 0.49) / 2.0};
    return findOrMake(keyOf('c', diameter, circle.fill, outline.colour, outline.width), [&] {
        QImage stamp = clearImage(toPixels(square(diameter + outline.width + 2)));
        QPainter painter(&stamp);
        setPaint(painter, circle.fill, outline);
        painter.drawEllipse(QRectF(stamp.rect()).center(), diameter / 2, diameter / 2);
        return stamp;
    });
}

QImage Stamps::rect(const RectShape& rect, QSize pixels, double scale) {
    // An outline is crisp when it is a whole number of pixels wide and its edges lie between pixels.
    const int pen = rect.outline.width > 0 ? std::max(1, toPixel(rect.outline.width * scale)) : 0;
    const double radius = rect.cornerRadius * scale, inset = pen / 2.0;
    return findOrMake(keyOf('r', pixels, rect.fill, rect.outline.colour, pen, radius), [&] {
        // Half the pen, rounded down, lies outside. A pen of 3 on 10 pixels makes a stamp of 12,
        // with the path from 1.5 to 10.5 and the ink filling columns 0 to 2 and 9 to 11.
        QImage stamp = clearImage(pixels + QSize(2, 2) * (pen / 2));
        QPainter painter(&stamp);
        setPaint(painter, rect.fill, {rect.outline.colour, 1.0 * pen});
        painter.drawRoundedRect(QRectF(stamp.rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
        return stamp;
    });
}

QImage Stamps::text(const TextShape& text, double scale) {
    const QByteArray key =
        keyOf('t', text.font, text.fontSize, text.colour, text.align, text.wrapWidth, scale);
    return findOrMake(key + QByteArray::fromStdString(text.text), [&] {
        const int margin = textMargin(text, scale);
        QImage stamp = clearImage(toPixels(Size{text.extent.width * scale, text.extent.height * scale}) +
                                  QSize(2 * margin, 2 * margin));
        QPainter painter(&stamp);
        // Moving comes before scaling, so that the margin counts in pixels.
        painter.translate(margin, margin);
        painter.scale(scale, scale);
        TextBlock(text).paint(painter);
        return stamp;
    });
}

}  // namespace quimbly
