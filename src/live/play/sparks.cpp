/*
 * Throws up pairs of coloured circles and lets them fall. Burst adds them with a random upward
 * push, and step pulls them down each frame until they leave by the sides or the bottom.
 */
#include "live/play/sparks.h"

namespace quimbly::live {
namespace {

constexpr size_t kCap = 50;
constexpr int kPerBurst = 2;
constexpr double kRadius = 3;
constexpr double kGravity = 0.4;

}  // namespace

void Sparks::burst(Point at) {
    vesk_.app.device.system.vibrate();
    // The phone has trembled by now even if no spark follows. The test precedes the pair, so 49
    // sparks can become 51.
    if (sparks_.size() >= kCap) return;
    Random& random = vesk_.app.engine.random;
    for (int count = 0; count < kPerBurst; ++count) {
        const Paint paint{.fill = random.oneOf(std::array{kGreen, kPurple}), .alpha = random.fraction()};
        const double xMove = random.between(-4, 5), yMove = random.between(-5, -1);
        sparks_.push_back({vesk_.layers.play.addCircle(at, kRadius, paint), {xMove, yMove}});
    }
}

void Sparks::step() {
    const Box area = vesk_.playArea;
    for (auto& [circle, velocity] : sparks_) {
        // A start at -4 climbs for nine frames, stands still in the tenth and then falls.
        velocity.y += kGravity;
        const Point place = circle.position() + velocity;
        circle.setPosition(place);
        // One that jumps over the top comes down again.
        if (place.y > area.bottom || place.x < area.left || place.x > area.right) circle.remove();
    }
    std::erase_if(sparks_, [](const Spark& spark) { return !spark.circle; });
}

}  // namespace quimbly::live
