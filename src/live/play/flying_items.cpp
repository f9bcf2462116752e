/*
 * Moves and retires the objects that fly over the play area. Launch starts an object's fade and
 * stores it with its velocity and spin. From then on stepFlyingItems moves it each frame, and its
 * alpha alone decides when it goes.
 */
#include "live/play/flying_items.h"

namespace quimbly::live {
namespace {

/// Far above what any phone sends.
constexpr double kTopSpeed = 50;

double limited(double speed) {
    return std::clamp(speed, -kTopSpeed, kTopSpeed);
}

// Looks one step ahead, so the turn comes before the edge is crossed: at 318 with speed 5 and
// limit 320, the speed becomes -5.
void bounce(double place, double& speed, double limit) {
    if (place + speed < 0 || place + speed > limit) speed = -speed;
}

}  // namespace

Point FlyingItems::drawVelocity() const {
    const auto draw = [this] { return static_cast<double>(vesk_.app.engine.random.between(-1, 2)); };
    return {draw(), draw()};
}

Point FlyingItems::launch(const DisplayObject& object, Flight flight) {
    const Point velocity = flight.velocity == Point{}
                               ? Point{1, 0}
                               : Point{limited(flight.velocity.x), limited(flight.velocity.y)};
    object.animate({.time = flight.fade, .alpha = 0});
    items_.push_back({object, velocity, limited(flight.rot)});
    return velocity;
}

void FlyingItems::stepFlyingItems() {
    for (Item& item : items_) {
        const Point place = item.object.position();
        bounce(place.x, item.velocity.x, vesk_.playArea.right);
        bounce(place.y, item.velocity.y, vesk_.playArea.bottom);
        item.object.setPosition(place + item.velocity);
        item.object.setRotation(item.object.rotation() + item.rot);
        if (item.object.alpha() <= 0) item.object.remove();
    }
    // Dropped after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(items_, [](const Item& item) { return !item.object; });
}

}  // namespace quimbly::live
