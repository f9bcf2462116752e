#include "platform/paint/band_player.h"

#include <QThread>
#include <algorithm>
#include <latch>

namespace quimbly {
namespace {

/// In slices; below this, a thread's start costs more than its share of the work saves.
constexpr int kShortestBand = 2;
constexpr int kMostBands = 8;

}  // namespace

int BandPlayer::usualBands() {
    return std::clamp(QThread::idealThreadCount(), 1, kMostBands);
}

BandPlayer::BandPlayer(int mostBands) : bands_(std::max(1, mostBands)) {
    pool_.setMaxThreadCount(std::max(1, bands_ - 1));
    // Frames come often, and starting threads anew would cost more than keeping them.
    pool_.setExpiryTimeout(-1);
}

void BandPlayer::record(QRect clip, double opacity, Draw draw) {
    steps_.push_back({clip, opacity, std::move(draw)});
}

void BandPlayer::play(QImage& target) {
    if (target.isNull()) return steps_.clear();
    // Taken once, as it would copy an image that is shared.
    uchar* const pixels = target.bits();
    const int width = target.width(), height = target.height();
    const int slices = (height + kSliceHeight - 1) / kSliceHeight;
    const int count = std::clamp(slices / kShortestBand, 1, bands_);
    const auto band = [&](int index) {
        QImage view(pixels, width, height, static_cast<qsizetype>(target.bytesPerLine()), target.format());
        const int top = slices * index / count * kSliceHeight;
        const int bottom = std::min(height, slices * (index + 1) / count * kSliceHeight);
        playBand(view, QRect(0, top, width, bottom - top));
    };

    std::latch done(count - 1);
    for (int index = 1; index < count; ++index) {
        const auto task = [&band, &done, index] {
            band(index);
            done.count_down();
        };
        // Without a thread to spare, the band is painted here.
        if (!pool_.tryStart(task)) task();
    }
    band(0);
    done.wait();
    steps_.clear();
}

void BandPlayer::playBand(QImage& view, QRect band) const {
    QPainter painter(&view);
    inSlices(band, [&](QRect slice) { painter.fillRect(slice, Qt::white); });
    for (const Step& step : steps_) {
        const QRect clip = step.clip & band;
        if (clip.isEmpty()) continue;
        painter.setClipRect(clip);
        painter.setOpacity(step.opacity);
        step.draw(painter, clip);
    }
}

}  // namespace quimbly
