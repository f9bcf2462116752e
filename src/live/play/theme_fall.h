#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// Shaking the phone lets pictures fall on both screens. The last icon or symbol that was sent chooses which.
class ThemeFall {
public:
    explicit ThemeFall(Vesk& vesk);

    /// From 1 to 5. It also changes the waves that are still to come of a fall under way.
    void setTheme(int theme) { theme_ = theme; }
    void receive(const Element& element);
    void step();

private:
    struct Particle {
        Image picture;
        double yMove;
        double gravity;
        double rotSpeed;
    };

    void shakeListener();
    void startThemeFall();
    void wave();
    void clearThemeFall();

    Vesk& vesk_;
    int theme_ = 1;
    bool falling_ = false;
    /// Counts the falls of the visit.
    int fall_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace quimbly::live
