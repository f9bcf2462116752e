#pragma once

#include "live/vesk.h"

namespace quimbly::live {

struct Flight {
    /// In units a frame.
    Point velocity;
    Millis fade;
    /// In degrees a frame.
    double rot = 0;
};

/// Everything that drifts over the play area, bouncing off its edges until it has faded.
class FlyingItems {
public:
    explicit FlyingItems(Vesk& vesk) : vesk_(vesk) {}

    /// Icons, notes and symbols are made only while there is room; the rest always flies.
    bool hasRoom() const { return items_.size() < kCap; }
    /// Each component a whole number from -1 to 2.
    Point drawVelocity() const;
    /// Takes over an object of the play layer. Returns the velocity that it really flies at: nothing stands
    /// still, and nothing is faster than the eye.
    Point launch(const DisplayObject& object, Flight flight);
    void stepFlyingItems();

private:
    static constexpr size_t kCap = 200;

    struct Item {
        DisplayObject object;
        Point velocity;
        double rot;
    };

    Vesk& vesk_;
    std::vector<Item> items_;
};

}  // namespace quimbly::live
