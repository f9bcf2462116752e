/*
 * Plays the opening demonstration in a group of its own: a caption and a large hand appear, the
 * hand lands, and then hand and finger swipe together while the caption fades. At the end the
 * group is removed, help is offered and the caller's `done` runs, in that order.
 */
#include "live/screen/intro.h"

namespace quimbly::live {
namespace {

constexpr double kIcon = Palettes::iconsize;
constexpr Millis kLanding = 300ms;
constexpr Millis kSwipe = 900ms;

/// Playing and recording each have tips of their own.
void offerHelp(const Vesk& vesk) {
    // Leaves `currentscene` alone too when help for this scene is off.
    if (!vesk.app.help.state.at(scene::veskactive)) return;
    // Playback is tested before recording, and an ordinary visit adds no suffix. Only
    // `currentscene` carries the suffix; the offer is made under the plain scene name.
    const char* const mode = vesk.handoff.veskMailPlay ? "tmp" : vesk.recording() ? "tmr" : "";
    vesk.app.state.currentscene = std::string(scene::veskactive) + mode;
    vesk.app.help.offer(scene::veskactive);
}

}  // namespace

void demoVesk(Vesk& vesk, Callback done) {
    const Point centre = vesk.playArea.centre();
    const double reach = vesk.playArea.height() / 3;
    const Group intro = vesk.layers.play.addGroup();

    const Text caption = intro.addText(vesk.app.tr(vesk.recording() ? text::tBVeskMail : text::tBVesk),
                                       centre + Point{0, 1.2 * reach},
                                       {.size = 24, .colour = Colour::grey(0.8), .wrap = 0.9 * vesk.dim.xB});
    const Image hand = intro.addImage("images/demo.png", centre, square(2 * kIcon));
    hand.setScale(1.5);
    hand.setAlpha(0.5);
    const Image finger =
        intro.addImage("images/fingerdemo.png", centre - Point{kIcon / 5, kIcon}, square(kIcon));
    finger.setVisible(false);

    const auto swipe = [reach](const Image& image, Callback then) {
        // Counted from the image's own position, so hand and finger stay the same distance apart.
        // In a play area 300 high, each moves 20 across and 100 down.
        const Point to = image.position() + Point{reach / 5, reach};
        image.animate({.time = kSwipe, .x = to.x, .y = to.y, .alpha = 0, .onComplete = std::move(then)});
    };
    const Callback finish = vesk.visit.guard([&vesk, intro, done = std::move(done)] {
        intro.remove();
        offerHelp(vesk);
        done();
    });
    // The landing takes 300 ms and the swipe 900 ms, so `finish` is due after about 1.2 seconds.
    // Only the hand's swipe carries it, so that it runs once although two images move.
    hand.animate({.time = kLanding, .alpha = 1, .scale = 1, .onComplete = [=] {
                      finger.setVisible(true);
                      caption.animate({.time = kSwipe, .alpha = 0});
                      swipe(finger, {});
                      swipe(hand, finish);
                  }});
}

}  // namespace quimbly::live
