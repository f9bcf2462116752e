#include "platform/paint/text_block.h"

#include <QPainter>

#include "platform/paint/conversions.h"

namespace quimbly {
namespace {

/// Qt's fonts come in whole pixels only, so all text is laid out at this size and then scaled.
constexpr double kLayoutSize = 48;
constexpr double kUnlimitedWidth = 1e6;
/// Fixed, so that an emoji does not push lines apart. Capitals stand in the middle of their line.
constexpr double kLineHeight = 1.2 * kLayoutSize, kBaseline = 0.95 * kLayoutSize;

double shareOfSlack(Align align) {
    return align == Align::Left ? 0 : align == Align::Centre ? 0.5 : 1;
}

/// How strongly to paint the light face a second time: its stems are thinner than a pixel at small sizes.
double extraInk(double pixelSize) {
    constexpr double kFaint = 18, kSolid = 40;
    return std::clamp((kSolid - pixelSize) / (kSolid - kFaint), 0.0, 1.0);
}

}  // namespace

QFont typeface(QFont::Weight weight, double pixelSize) {
    QFont font(QStringList{"Lato", "Noto Color Emoji"});
    font.setWeight(weight);
    font.setPixelSize(std::max(1, toPixel(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

TextBlock::TextBlock(const TextShape& text)
    : layout_(QString::fromStdString(text.text).replace('\n', QChar::LineSeparator),
              typeface(text.font == Font::Light ? QFont::Light : QFont::Medium, kLayoutSize)),
      size_(0, 0),
      shrink_(text.fontSize / kLayoutSize),
      colour_(toQt(text.colour)),
      light_(text.font == Font::Light) {
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);

    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(text.wrapWidth > 0 ? std::min(text.wrapWidth / shrink_, kUnlimitedWidth)
                                             : kUnlimitedWidth);
        line.setPosition({0, size_.height() + kBaseline - line.ascent()});
        size_ = {std::max(size_.width(), line.naturalTextWidth()), size_.height() + kLineHeight};
    }
    layout_.endLayout();

    for (int index = 0; index < layout_.lineCount(); ++index) {
        QTextLine line = layout_.lineAt(index);
        line.setPosition({(size_.width() - line.naturalTextWidth()) * shareOfSlack(text.align), line.y()});
    }
}

void TextBlock::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(shrink_, shrink_);
    painter.setPen(colour_);
    layout_.draw(&painter, {});

    const double pixelSize = kLayoutSize * std::sqrt(std::abs(painter.transform().determinant()));
    if (light_ && extraInk(pixelSize) > 0) {
        painter.setOpacity(painter.opacity() * colour_.alphaF() * extraInk(pixelSize));
        layout_.draw(&painter, {});
    }
    painter.restore();
}

}  // namespace quimbly
