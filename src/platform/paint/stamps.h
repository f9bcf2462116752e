#pragma once

#include <QCache>
#include <QImage>

#include "engine/display/node.h"

namespace quimbly {

/// Pictures, shapes and texts as bitmaps of the size they have on the screen, ready to be blitted. Those
/// that were used longest ago make room for new ones. `scale` is in pixels to a content unit.
class Stamps {
public:
    /// The empty pixels on each side of a text, for glyphs that overhang.
    static int textMargin(const TextShape& text, double scale);

    Stamps();

    QImage image(const ImageShape& image, QSize pixels);
    QImage circle(const CircleShape& circle, double scale);
    /// Reaches beyond `pixels` by the same margin on every side, for the outline.
    QImage rect(const RectShape& rect, QSize pixels, double scale);
    QImage text(const TextShape& text, double scale);

private:
    template <class Make>
    QImage findOrMake(const QByteArray& key, Make make);

    QCache<QByteArray, QImage> cache_;
};

/// Sets the brush and the pen for a shape.
void setPaint(QPainter& painter, Colour fill, Outline outline);

}  // namespace quimbly
