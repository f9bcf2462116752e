// What it costs to paint a very busy vesk, in software at 640 by 1136 pixels.

#include <random>

#include "support/figures.h"
#include "support/offscreen.h"

namespace quimbly::bench {
namespace {

constexpr int kFlying = 200, kRotating = 100, kDots = 240;
constexpr int kLines = 500, kPointsPerLine = 60;
constexpr int kFrames = 600, kUndos = 30;
constexpr Size kArea = Offscreen::kContent;

/// Everything moves and fades in every frame, over a drawing whose newest line is still growing.
class BusyVesk {
public:
    BusyVesk(Offscreen& screen, int lines)
        : screen_(screen), stage_(screen.graphics(), screen.files(), kArea) {
        const Group root = stage_.root();
        sketch_ = root.addSketch();
        for (int i = 0; i < kDots; ++i) {
            add(root.addCircle(anywhere(), 10, {.fill = Colour::hex(i % 2 ? 0x4ED955 : 0x8C43AA)}), 0);
        }
        for (int i = 0; i < kFlying; ++i) {
            add(root.addImage(fmt::format("images/icons/{}.png", 1 + i % 16), anywhere(), square(50)), 0);
        }
        for (int i = 0; i < kRotating; ++i) {
            const Size size = square(std::round(between(5, 50)));
            add(root.addImage(fmt::format("images/snow/1t{}.png", 1 + i % 4), anywhere(), size),
                between(1, 5));
        }
        for (int i = 0; i < lines; ++i) {
            startLine();
            while (points_ < kPointsPerLine) growLine();
        }
        frame();
    }

    /// Returns the milliseconds that it took.
    double frame() {
        return millisecondsOf([this] {
            for (Mover& mover : movers_) mover.step();
            screen_.paint(stage_, painter_);
        });
    }

    double frameWhileDrawing() {
        if (points_ == kPointsPerLine) startLine();
        growLine();
        return frame();
    }

    double frameAfterUndo() {
        lines_.back().remove();
        lines_.pop_back();
        return frame();
    }

private:
    struct Mover {
        DisplayObject object;
        Point velocity;
        double spin;

        void step() {
            const Point next = object.position() + velocity;
            if (next.x < 0 || next.x > kArea.width) velocity.x = -velocity.x;
            if (next.y < 0 || next.y > kArea.height) velocity.y = -velocity.y;
            object.setPosition(next);
            object.setRotation(object.rotation() + spin);
            object.setAlpha(object.alpha() > 0.1 ? object.alpha() - 0.005 : 1);
        }
    };

    double between(double low, double high) { return std::uniform_real_distribution(low, high)(random_); }
    Point anywhere() { return {between(0, kArea.width), between(0, kArea.height)}; }

    void add(const DisplayObject& object, double spin) {
        if (!object) throw std::runtime_error("a picture is missing");
        object.setAlpha(between(0.1, 1));
        movers_.push_back({object, {between(-2, 2), between(-2, 2)}, spin});
    }

    void startLine() {
        pen_ = anywhere();
        points_ = 1;
        lines_.push_back(sketch_.addLine({pen_}, Colour::hex(random_()), between(2, 16)));
    }

    void growLine() {
        heading_ += between(-0.4, 0.4);
        pen_ = pen_ + Point{std::cos(heading_), std::sin(heading_)} * 5;
        pen_ = {std::clamp(pen_.x, 0.0, kArea.width), std::clamp(pen_.y, 0.0, kArea.height)};
        lines_.back().append(pen_);
        ++points_;
    }

    Offscreen& screen_;
    Stage stage_;
    Painter painter_;
    std::mt19937 random_{1};
    std::vector<Mover> movers_;
    Sketch sketch_;
    std::vector<Line> lines_;
    Point pen_;
    double heading_ = 0;
    int points_ = 0;
};

}  // namespace
}  // namespace quimbly::bench

int main() {
    using namespace quimbly::bench;
    Offscreen screen;
    BusyVesk withLines(screen, kLines), withoutLines(screen, 0);

    // In turns, so that whatever else the machine is doing weighs on both alike.
    std::vector<double> with, without, undo;
    for (int frame = 0; frame < kFrames; ++frame) {
        with.push_back(withLines.frameWhileDrawing());
        without.push_back(withoutLines.frame());
    }
    for (int line = 0; line < kUndos; ++line) undo.push_back(withLines.frameAfterUndo());

    report("frame_ms_median", percentile(with, 50));
    report("frame_ms_p99", percentile(with, 99));
    report("frame_lines_ratio", percentile(with, 50) / percentile(without, 50));
    report("frame_undo_ms", percentile(undo, 100));
}
