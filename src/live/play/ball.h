#pragma once

#include "live/menus/menus.h"

namespace quimbly::live {

/// The ball game. Whoever starts it defends the upper half, the partner the lower; alone, one defends both.
///
/// Each phone moves its own ball and corrects it at the partner's hits. When the ball goes out, each says who
/// it thinks has won, and the game ends once the two agree.
class Ball {
public:
    /// Which of the icons is the ball's picture.
    static constexpr int kIcon = 17;

    Ball(Vesk& vesk, Menus& menus);

    bool inPlay() const { return game_.has_value(); }
    void hitBy(const DisplayObject& finger);
    void processBall(const Element& element);
    void processClaim(const Element& element);
    void step();

private:
    /// The numbers are those on the wire.
    enum class Outcome { Won = 1, Lost = 2 };

    struct Game {
        bool upperOwn, lowerOwn;
        Group court;
        Image ball;
        /// In ball units a frame.
        Point velocity;
        /// For this side: as seen here, and according to the partner.
        std::optional<Outcome> ownClaim, partnerClaim;
        bool hitPending = false;
    };

    void build(const Group& contents);
    void startBallGame();
    void start(Point place, bool upperOwn, bool lowerOwn);
    void move();
    void claim(bool ownEdge);
    void sendBall();
    void end(const File& sound);

    Vesk& vesk_;
    Menus& menus_;
    /// Content units to one ball unit, in which places travel so that they fit screens of any proportions.
    const Point ballScale_;
    std::optional<Game> game_;
    int framesSinceHit_ = 0;
    /// Frames until the next game may start.
    int coolDown_ = 0;
};

}  // namespace quimbly::live
