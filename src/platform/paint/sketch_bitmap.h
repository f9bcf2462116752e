#pragma once

#include <QImage>
#include <vector>

#include "engine/display/node.h"

namespace quimbly {

/// The lines of one sketch as a bitmap, of which only what has changed is painted again.
class SketchBitmap {
public:
    void update(const Node& sketch, const Transform& toPixels, QSize screen);

    const QImage& image() const { return image_; }
    /// The image is transparent outside this.
    QRect inked() const { return inked_; }

private:
    struct Painted {
        uint64_t id;
        size_t points;
        QRect bounds;
        /// Valid only during the update that set it.
        const LineShape* shape;
    };

    void repaint(QRect area, const std::vector<Painted>& lines);

    QImage image_;
    Transform toPixels_;
    std::vector<Painted> painted_;
    QRect inked_;
};

}  // namespace quimbly
