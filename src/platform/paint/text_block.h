#pragma once

#include <QFont>
#include <QTextLayout>

#include "engine/display/node.h"

namespace quimbly {

/// The app's typeface, with colour emoji for the characters it lacks.
QFont typeface(QFont::Weight weight, double pixelSize);

/// A text broken into lines. The breaks and the extent are the same at every resolution.
class TextBlock {
public:
    explicit TextBlock(const TextShape& text);

    /// In content units.
    Size extent() const { return {size_.width() * shrink_, size_.height() * shrink_}; }
    /// Paints in content units, with the top left corner of the extent at the origin.
    void paint(QPainter& painter) const;

private:
    QTextLayout layout_;
    QSizeF size_;
    /// From the size at which all text is laid out to content units.
    double shrink_;
    QColor colour_;
    bool light_;
};

}  // namespace quimbly
