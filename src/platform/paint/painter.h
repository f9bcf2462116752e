#pragma once

#include <QImage>
#include <unordered_map>

#include "engine/display/stage.h"
#include "platform/paint/band_player.h"
#include "platform/paint/sketch_bitmap.h"
#include "platform/paint/stamps.h"

namespace quimbly {

/// Paints the display tree in software. It is quick because nearly everything is blitted at whole pixels
/// from bitmaps that it keeps between frames, in bands of the screen at once, so use one painter for one
/// stage. Needs no window.
class Painter {
public:
    explicit Painter(int mostBands = BandPlayer::usualBands()) : player_(mostBands) {}

    /// Fills `target`, which is `Format_RGB32`, with the whole stage.
    void paint(const Stage& stage, QImage& target) { paint(stage.tree(), stage.bounds(), target); }
    /// Fills `target` with what `node` shows in `region` of the screen, on white.
    void paint(const Node& node, Box region, QImage& target);

private:
    class Frame;

    /// What a frame leaves for the next, by node; that of a node which is no longer painted is dropped.
    struct Memory {
        std::unordered_map<uint64_t, SketchBitmap> sketches;
        /// Of the nodes that are not at their natural size.
        std::unordered_map<uint64_t, double> scales;
    };

    Stamps stamps_;
    Memory previous_;
    BandPlayer player_;
};

}  // namespace quimbly
