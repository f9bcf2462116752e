/*
 * Runs a ball game that two phones simulate separately, or one person plays alone. A press in the
 * menu or the partner's first ball element creates the game, and step then moves the ball once a
 * frame. A finger's hit sets the velocity and leaves a flag, which the next outgoing batch turns
 * into a ball element. When the ball goes out, a claim is recorded, and step ends the game once
 * both claims match; the time bar can end it too. All state of a running game sits in game_, so an
 * empty game_ means that none is on.
 */
#include "live/play/ball.h"

#include "live/draw/finger_marks.h"
#include "live/screen/time_bar.h"

namespace quimbly::live {
namespace {

constexpr Millis kGameTime = 20s;
constexpr Millis kLongestGlide = 200ms;
constexpr Colour kTimeBarColour = Colour::hex(0x3B5998);
/// In frames.
constexpr int kHitPause = 15, kSinceHitAtStart = 10, kCoolDown = 151;
/// Twice the hardest hit.
constexpr double kTopSpeed = 9;

Point clamped(Point point, Box box) {
    return {std::clamp(point.x, box.left, box.right), std::clamp(point.y, box.top, box.bottom)};
}

}  // namespace

Ball::Ball(Vesk& vesk, Menus& menus)
    : vesk_(vesk), menus_(menus), ballScale_{1.5 * vesk.dim.xB / 320, 1.5 * vesk.dim.yB / 480} {
    menus.plugIn(Tool::Games, {.build = [this](const Group& contents) { build(contents); }});
    // A hit goes with the next batch, so that the partner gets the place that the ball has by then.
    vesk.channel.sending.listen(vesk.visit, [this] {
        // Reading the flag clears it, so a hit is sent once. The game may have ended since the
        // hit, hence the first test.
        if (game_ && std::exchange(game_->hitPending, false)) sendBall();
    });
}

void Ball::build(const Group& contents) {
    const PaletteItem& item = vesk_.palettes.gameicons.front();
    contents.addText(item.text, item.centre + Point{0, 0.75 * Palettes::iconsize}, {.size = 12});
    onItemPress(contents.addImage(item.image, item.centre, square(Palettes::iconsize)), [this] {
        vesk_.indicate(Indicator::MenuClosed);
        if (game_ || coolDown_ > 0) return;
        menus_.closeMenus();
        startBallGame();
    });
}

void Ball::startBallGame() {
    start({vesk_.playArea.centre().x, vesk_.playArea.height() / 4}, true, !vesk_.live());
    if (!vesk_.live()) return;
    vesk_.sendHeartbeat();
    sendBall();
}

void Ball::start(Point place, bool upperOwn, bool lowerOwn) {
    const Box area = vesk_.playArea;
    const Group court = vesk_.layers.play.addGroup();
    const auto tint = [](bool own) { return Paint{.fill = own ? kGreen : kPurple, .alpha = 0.1}; };
    court.addRect({area.left, area.top, area.right, area.centre().y}, tint(upperOwn));
    court.addRect({area.left, area.centre().y, area.right, area.bottom}, tint(lowerOwn));
    addTimeBar(court, area.centre(), area.width(), kTimeBarColour, kGameTime,
               [this] { end("sounds/whistle.mp3"); });
    const Image ball =
        court.addImage(vesk_.palettes.icons[kIcon - 1].image, place, square(Palettes::iconsize));
    game_ = Game{upperOwn, lowerOwn, court, ball};
    // Hits count from the 16th frame on, so starting at 10 lets the first one through after six
    // steps.
    framesSinceHit_ = kSinceHitAtStart;
}

void Ball::hitBy(const DisplayObject& finger) {
    if (!game_ || framesSinceHit_ <= kHitPause || !Collided(finger, game_->ball)) return;
    const Point place = game_->ball.position();
    // A player can hit the ball only in a half of their own; the centre line belongs to the upper
    // half.
    if (!(place.y <= vesk_.playArea.centre().y ? game_->upperOwn : game_->lowerOwn)) return;
    // A glide towards the partner's last place may still be running and would pull against the new
    // course.
    game_->ball.cancelTransitions();
    // The ball flies away from the finger, faster the further off centre it was touched. Ball at
    // (200, 300) and finger at (170, 320) give (3, -2), to the right and up.
    game_->velocity = (place - finger.position()) / 10;
    game_->hitPending = vesk_.live();
    framesSinceHit_ = 0;
    vesk_.playSound("sounds/hit.mp3");
}

// The speeds travel in id and lastmove, where processBall reads them. The place is divided by this
// screen's scale and multiplied by the receiver's: 240 across at scale 1.5 is sent as 160, and
// becomes 480 at scale 3.
void Ball::sendBall() {
    const Point place = game_->ball.position();
    vesk_.appendElement({numberText(game_->velocity.x), numberText(place.x / ballScale_.x),
                         numberText(place.y / ballScale_.y), Action::Ball, numberText(game_->velocity.y)});
}

void Ball::processBall(const Element& element) {
    // A ball element that is still on its way when the game ends would otherwise start a new one
    // here.
    if (coolDown_ > 0) return;
    // The bars take more of a short screen, so a ball saved on a tall one's edge would be out on this one.
    const Point place =
        clamped({element.point().x * ballScale_.x, element.point().y * ballScale_.y}, vesk_.playArea);
    if (game_) {
        // The correction takes a millisecond for each unit of distance, up to the limit: 80 units
        // take 80 ms, 500 take 200 ms.
        const Millis glide(std::lround(distance(game_->ball.position(), place)));
        game_->ball.cancelTransitions();
        game_->ball.animate({.time = std::min(glide, kLongestGlide), .x = place.x, .y = place.y});
    } else {
        start(place, false, true);
    }
    // Each component is held between -9 and 9, so a received 12 becomes 9.
    game_->velocity =
        clamped({numberIn(element.id), numberIn(element.lastmove)}, Box::around({}, square(2 * kTopSpeed)));
}

void Ball::processClaim(const Element& element) {
    // The partner reports from their own side, so their win is stored as a loss here.
    const bool partnerWon = wholeIn(element.id) == static_cast<int>(Outcome::Won);
    if (game_) game_->partnerClaim = partnerWon ? Outcome::Lost : Outcome::Won;
}

void Ball::step() {
    // Two empty claims compare equal, so without the test of ownClaim the game would end at its
    // first step.
    if (game_ && game_->ownClaim && game_->ownClaim == game_->partnerClaim) {
        end(game_->ownClaim == Outcome::Won ? "sounds/won.mp3" : "sounds/lost.mp3");
    }
    // Tested again because end has just emptied game_ if the claims agreed.
    if (game_) move();
    if (coolDown_ > 0) --coolDown_;
}

void Ball::move() {
    ++framesSinceHit_;
    const Box area = vesk_.playArea;
    const Point place = game_->ball.position();
    Point& velocity = game_->velocity;
    // Only a ball on its way out turns, or one that was hit beyond an edge would be stuck there.
    if (velocity.x < 0 ? place.x < area.left : place.x > area.right) velocity.x = -velocity.x;
    if ((velocity.y > 0 && place.y > area.bottom) || (velocity.y < 0 && place.y < area.top)) {
        // The claim comes before the turn, as the sign of the speed tells which edge was crossed.
        // Until the partner agrees the ball plays on, and going out again replaces the claim.
        claim(velocity.y > 0 ? game_->lowerOwn : game_->upperOwn);
        velocity.y = -velocity.y;
    }
    game_->ball.setPosition(place + Point{ballScale_.x * velocity.x, ballScale_.y * velocity.y});
    game_->ball.setRotation(game_->ball.rotation() + velocity.x);
}

void Ball::claim(bool ownEdge) {
    const Outcome outcome = ownEdge ? Outcome::Lost : Outcome::Won;
    game_->ownClaim = outcome;
    if (vesk_.live())
        return vesk_.sendNow({.id = numberText(static_cast<int>(outcome)), .action = Action::BallOut});
    // With nobody to agree, the claim confirms itself and the next step ends the game.
    game_->partnerClaim = outcome;
}

void Ball::end(const File& sound) {
    vesk_.playSound(sound);
    game_->court.remove();
    game_.reset();
    coolDown_ = kCoolDown;
}

}  // namespace quimbly::live
