#pragma once

#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <functional>
#include <vector>

namespace quimbly {

/// Draws what one pass over the display tree recorded into horizontal bands of the screen, each band on a
/// thread of its own. Blending pixels is most of what a frame costs, and bands share no pixels.
class BandPlayer {
public:
    /// Draws in screen pixels, and only within `clip`: that of the recording and of the band.
    using Draw = std::function<void(QPainter& painter, QRect clip)>;

    /// As many as are likely to help here, and no more than eight.
    static int usualBands();

    explicit BandPlayer(int mostBands);

    /// The painter comes with its clip set and this opacity, and without transform or render hints; a draw
    /// leaves it so, but for the clip.
    void record(QRect clip, double opacity, Draw draw);
    /// Draws all that was recorded onto white, and forgets it.
    void play(QImage& target);

private:
    struct Step {
        QRect clip;
        double opacity;
        Draw draw;
    };

    void playBand(QImage& view, QRect band) const;

    std::vector<Step> steps_;
    QThreadPool pool_;
    int bands_;
};

/// Rows of the screen, a few dozen high. Qt hands anything taller to a thread pool of its own, and waiting
/// for that costs more than it saves. Where a picture is cut decides a pixel or two of its edge, so slices
/// and bands begin at the same rows whatever is drawn.
constexpr int kSliceHeight = 71;

/// Calls `draw` for each slice of the screen that `area` touches, cut to `area`.
template <class Draw>
void inSlices(QRect area, Draw draw) {
    if (area.isEmpty()) return;
    const int first = area.top() - ((area.top() % kSliceHeight) + kSliceHeight) % kSliceHeight;
    for (int top = first; top <= area.bottom(); top += kSliceHeight)
        draw(QRect(area.left(), top, area.width(), kSliceHeight) & area);
}

}  // namespace quimbly
