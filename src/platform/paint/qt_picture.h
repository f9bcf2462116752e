#pragma once

#include <QByteArray>
#include <QImage>

#include "engine/device/graphics.h"

namespace quimbly {

class QtPicture final : public Picture {
public:
    explicit QtPicture(const QImage& image);
    QtPicture(const QImage& image, Size size);

    /// Every picture that reaches this device was made by it.
    static const QImage& imageOf(const Picture& picture) {
        return static_cast<const QtPicture&>(picture).image_;
    }

    Size size() const override { return size_; }

private:
    QImage image_;
    Size size_;
};

/// Null unless the bytes are a JPEG, PNG or GIF of at most `mostPixels`, by default those of a camera's
/// photo. `density` is 2 for an "@2x" file.
PictureRef decodePicture(QByteArray bytes, int density = 1, double mostPixels = 25e6);

/// A transparent image in the format that is quickest to blend.
QImage clearImage(QSize size);

}  // namespace quimbly
