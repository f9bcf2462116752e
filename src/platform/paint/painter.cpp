/*
 * Turns a tree of nodes into drawing steps and has the band player draw them into an image.
 * Painter::paint() derives the view from the region, walks the visible nodes with one Frame and
 * plays the steps only after the walk. For each node the Frame sets clip and opacity, then picks
 * the draw() overload for its shape, which records a cached stamp or direct painting. Sketch
 * bitmaps and scales pass from one frame to the next through the painter's memory.
 */
#include "platform/paint/painter.h"

#include <QPainter>

#include "platform/paint/conversions.h"
#include "platform/paint/text_block.h"

namespace quimbly {
namespace {

constexpr double kMostStampPixels = 4e6;
constexpr double kLargestDotPixels = 160;

bool isUpright(const Transform& t) {
    return t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0;
}

double scaleOf(const Transform& t) {
    return std::sqrt(t.a * t.a + t.b * t.b);
}

Size operator*(Size size, double factor) {
    return {size.width * factor, size.height * factor};
}

bool fitsStamp(Size pixels) {
    return pixels.width * pixels.height <= kMostStampPixels;
}

/// Rules keep one thickness wherever they lie, and never vanish.
QRect rectPixels(Box box) {
    constexpr double kThin = 4;
    QRect pixels = toPixels(box);
    // A side below four pixels is rounded as a length and centred, since rounding its edges would
    // make it depend on the place: 1.4 wide gives 2 pixels from 10.3 to 11.7, but 1 from 10 to
    // 11.4.
    const QSize size = toPixels(box.size());
    if (box.width() < kThin)
        pixels.setRect(toPixel(box.centre().x - size.width() / 2.0), pixels.y(), size.width(),
                       pixels.height());
    if (box.height() < kThin)
        pixels.setRect(pixels.x(), toPixel(box.centre().y - size.height() / 2.0), pixels.width(),
                       size.height());
    return pixels;
}

/// Applies a transform and what it needs, and takes them away again.
template <class Draw>
void transformed(QPainter& painter, const QTransform& transform, Draw draw) {
    painter.setTransform(transform);
    draw();
    // The player renews only clip and opacity for the next step, so a hint or transform left on
    // would spoil it.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter.resetTransform();
}

}  // namespace

/// One pass over the tree, which records what to draw for the bands to play.
class Painter::Frame {
public:
    // Takes the last frame's memory out of the painter and leaves an empty one there to fill. What
    // a node does not carry over during this pass is dropped with the frame, so nodes that are
    // gone leave nothing behind.
    Frame(Painter& owner, QRect screen, double naturalScale)
        : stamps_(owner.stamps_),
          player_(owner.player_),
          previous_(std::exchange(owner.previous_, {})),
          next_(owner.previous_),
          screen_(screen),
          naturalScale_(naturalScale) {}

    void operator()(const Node& node, const Placement& placement) {
        clip_ = placement.clip ? toPixels(*placement.clip) & screen_ : screen_;
        if (clip_.isEmpty() || !(scaleOf(placement.transform) > 0)) return;
        opacity_ = placement.alpha;
        std::visit([&](const auto& shape) { draw(shape, node, placement.transform); }, node.shape);
    }

private:
    void draw(const GroupShape&, const Node&, const Transform&) {}
    /// Lines live in sketches only.
    void draw(const LineShape&, const Node&, const Transform&) {}

    void draw(const SketchShape&, const Node& node, const Transform& t) {
        if (node.children.empty()) return;
        SketchBitmap& bitmap = next_.sketches[node.id] = std::move(previous_.sketches[node.id]);
        bitmap.update(node, t, screen_.size());
        if (bitmap.inked().isEmpty()) return;
        record([image = bitmap.image(), inked = bitmap.inked()](QPainter& painter, QRect) {
            painter.drawImage(inked.topLeft(), image, inked);
        });
    }

    void draw(const ImageShape& image, const Node& node, const Transform& t) {
        const Box box = t(node.extent());
        if (!image.picture || !shows(box)) return;
        const double scale = scaleOf(t);
        // Halved until the stamp fits: 4000 by 4000 pixels are 16 million, so one halving gives
        // 2000 by 2000, which just passes. The stamp is then stretched to the wanted scale.
        double stampScale = scaleToKeep(node, scale);
        while (!fitsStamp(image.size * stampScale)) stampScale /= 2;

        const QImage stamp = stamps_.image(image, toPixels(image.size * stampScale));
        if (stampScale == scale && isBlit(t)) return blit(stamp, {box.left, box.top});
        stretch(stamp, t, toQt(node.extent()));
    }

    void draw(const TextShape& text, const Node& node, const Transform& t) {
        const Box extent = node.extent(), box = t(extent);
        const double scale = scaleOf(t);
        if (text.text.empty() || !shows(box, Stamps::textMargin(text, scale))) return;
        const double stampScale = scaleToKeep(node, scale);
        // Text too large for a stamp is painted directly instead of being enlarged from a smaller
        // one. The draw runs after this method has returned, hence the copies it captures.
        if (!fitsStamp(text.extent * stampScale)) {
            const Transform corner = t * Transform{.tx = extent.left, .ty = extent.top};
            return record([text, corner = toQt(corner)](QPainter& painter, QRect) {
                transformed(painter, corner, [&] { TextBlock(text).paint(painter); });
            });
        }

        const QImage stamp = stamps_.text(text, stampScale);
        const int margin = Stamps::textMargin(text, stampScale);
        if (stampScale == scale && isBlit(t)) return blit(stamp, {box.left - margin, box.top - margin});
        // The margin is in stamp pixels but the place in the node's units: 3 pixels at a stamp
        // scale of 2 are 1.5 units.
        stretch(stamp, t,
                {QPointF(extent.left - margin / stampScale, extent.top - margin / stampScale),
                 QSizeF(stamp.size()) / stampScale});
    }

    void draw(const CircleShape& circle, const Node& node, const Transform& t) {
        const double scale = scaleOf(t);
        if (!shows(t(node.extent()), circle.outline.width * scale)) return;
        // Radius 20 with an outline of 4 takes 88 pixels at scale 2 and is stamped; at scale 4 it
        // takes 176 and is painted directly.
        if (isBlit(t) && (2 * circle.radius + circle.outline.width) * scale <= kLargestDotPixels) {
            const QImage stamp = stamps_.circle(circle, scale);
            return blit(stamp, {t.tx - stamp.width() / 2.0, t.ty - stamp.height() / 2.0});
        }
        record([circle, place = toQt(node.extent()), transform = toQt(t)](QPainter& painter, QRect) {
            transformed(painter, transform, [&] {
                setPaint(painter, circle.fill, circle.outline);
                painter.drawEllipse(place);
            });
        });
    }

    void draw(const RectShape& rect, const Node& node, const Transform& t) {
        const Box box = t(node.extent());
        const double scale = scaleOf(t);
        // Has to come before rectPixels(), which would give a side of zero length a whole pixel.
        if (!(rect.size.width > 0 && rect.size.height > 0) || !shows(box, rect.outline.width * scale)) return;
        const QRect pixels = rectPixels(box);
        if (isUpright(t) && rect.cornerRadius <= 0 && rect.outline.width <= 0) {
            return record([pixels, fill = toQt(rect.fill)](QPainter& painter, QRect clip) {
                inSlices(pixels & clip, [&](QRect slice) { painter.fillRect(slice, fill); });
            });
        }
        if (isBlit(t) && fitsStamp(box.size()) && scaleToKeep(node, scale) == scale) {
            const QImage stamp = stamps_.rect(rect, pixels.size(), scale);
            const int margin = (stamp.width() - pixels.width()) / 2;
            return record([stamp, corner = pixels.topLeft() - QPoint(margin, margin)](
                              QPainter& painter, QRect) { painter.drawImage(corner, stamp); });
        }
        record([rect, place = toQt(node.extent()), transform = toQt(t)](QPainter& painter, QRect) {
            transformed(painter, transform, [&] {
                setPaint(painter, rect.fill, rect.outline);
                painter.drawRoundedRect(place, rect.cornerRadius, rect.cornerRadius);
            });
        });
    }

    // Scales up to half a percent apart count as equal, such as 2 and 2.008, since a target of
    // whole pixels can make them differ slightly.
    static bool isBlit(const Transform& t) { return isUpright(t) && std::abs(t.a - t.d) <= t.a / 200; }

    // Refuses a box that overflows or is not a number. QRect::right() is the last pixel inside, so
    // one is added to get the edge: 100 for pixels 0 to 99.
    bool shows(Box box, double margin = 0) const {
        return std::isfinite(box.width() * box.height()) && box.right + margin >= clip_.left() &&
               box.left - margin <= clip_.right() + 1 && box.bottom + margin >= clip_.top() &&
               box.top - margin <= clip_.bottom() + 1;
    }

    /// The scale of the stamp to use. While a node grows or shrinks that is one of two to each doubling, or
    /// every frame would push a stamp into the cache that is never used again.
    double scaleToKeep(const Node& node, double scale) {
        constexpr double kRounding = 1e-9;
        if (std::abs(scale - naturalScale_) < kRounding) return scale;
        next_.scales[node.id] = scale;
        const auto before = previous_.scales.find(node.id);
        // A node that is new here, or at rest since the last frame, gets its exact scale and so
        // turns sharp once it stops.
        if (before == previous_.scales.end() || std::abs(before->second - scale) < kRounding) return scale;
        // Rounds up, so that the stamp is shrunk and not enlarged. With a natural scale of 2, a
        // scale of 2.5 is a ratio of 1.25, whose doubled log2 of 0.64 goes up to 1; the result is
        // 2 times 2^0.5, about 2.83.
        return naturalScale_ * std::exp2(std::ceil(2 * std::log2(scale / naturalScale_)) / 2);
    }

    void record(BandPlayer::Draw draw) { player_.record(clip_, opacity_, std::move(draw)); }

    void blit(const QImage& stamp, Point corner) {
        record([stamp, corner = QPoint(toPixel(corner.x), toPixel(corner.y))](QPainter& painter, QRect) {
            painter.drawImage(corner, stamp);
        });
    }

    void stretch(const QImage& stamp, const Transform& t, const QRectF& place) {
        const Box box = t(Box{place.left(), place.top(), place.right(), place.bottom()});
        // One pixel more on each side, as rounding can leave out a pixel that is partly covered:
        // an edge at 10.4 rounds to 10.
        record([stamp, place, transform = toQt(t), area = toPixels(box).adjusted(-1, -1, 1, 1)](
                   QPainter& painter, QRect clip) {
            inSlices(area & clip, [&](QRect slice) {
                // Has to precede the transform, since QPainter reads a clip in the coordinates
                // then in force. The slice lies within the band's clip, so replacing that lets
                // nothing spill into another band.
                painter.setClipRect(slice);
                transformed(painter, transform, [&] {
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    painter.drawImage(place, stamp);
                });
            });
        });
    }

    Stamps& stamps_;
    BandPlayer& player_;
    Memory previous_;
    Memory& next_;
    const QRect screen_;
    QRect clip_ = screen_;
    double opacity_ = 1;
    const double naturalScale_;
};

void Painter::paint(const Node& node, Box region, QImage& target) {
    const Point scale{target.width() / region.width(), target.height() / region.height()};
    // Moves the region's corner to the image's: at scale 2, a left edge of 10 is shifted by -20
    // and lands on 0.
    Transform view = Transform::of({-region.left * scale.x, -region.top * scale.y}, 0, scale);
    if (node.parent) view = view * node.parent->toScreen();
    forEachVisible(node, {view}, Frame(*this, target.rect(), scale.x));
    player_.play(target);
}

}  // namespace quimbly
