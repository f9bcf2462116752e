/*
 * Drives the change of screens through the phases Showing, Leaving and Arriving. `gotoScene`
 * records the request, `leave` blocks input and defers to `change`, which swaps the scenes and
 * starts the transition. `arrived` then settles, or leaves again if another request came in
 * meanwhile.
 */
#include "engine/scenes.h"

#include <spdlog/spdlog.h>

namespace quimbly {

void Scenes::gotoScene(std::string_view name, Effect effect, Millis time) {
    if (!factories_.contains(name)) return spdlog::error("There is no scene named {}", name);
    request_ = {std::string(name), effect, time};
    // In the other phases recording is enough, as `change` or `arrived` picks the request up.
    if (phase_ == Phase::Showing) leave();
}

void Scenes::frame() {
    if (scene_ && settled()) scene_->enterFrame();
}

void Scenes::close() {
    if (!scene_) return;
    scene_->visit_.end();
    scene_->exit();
    scene_.reset();
    layer_.clear();
}

void Scenes::leave() {
    phase_ = Phase::Leaving;
    stage_.input().setEnabled(false);
    if (scene_) scene_->visit_.end();
    timers_.systemAfter(0ms, [this] { change(); });
}

void Scenes::change() {
    // The old screen takes part in the transition as a mere picture of itself.
    const Box screen = stage_.bounds();
    PictureRef farewell = layer_.capture(screen);
    close();

    phase_ = Phase::Arriving;
    // Emptied before the new scene is built, so that a request made from here on is kept for
    // `arrived`.
    const Request request = *std::exchange(request_, std::nullopt);
    name_ = request.name;
    const Group view = layer_.addGroup();
    scene_ = factories_.at(name_)(view);

    const Image old = layer_.addPicture(std::move(farewell), screen.centre(), screen.size());
    if (request.effect == Effect::Fade) {
        old.animate({.time = request.time, .alpha = 0});
    } else {
        // On a screen 320 wide SlideLeft gives -320: the picture moves 320 to the left while the
        // new view starts at 320 and comes to 0.
        const double shift = request.effect == Effect::SlideLeft ? -screen.width() : screen.width();
        old.animate({.time = request.time, .x = screen.centre().x + shift});
        view.setPosition({-shift, 0});
    }
    view.animate({.time = request.time, .x = 0, .onComplete = [this, old] {
                      old.remove();
                      arrived();
                  }});
}

void Scenes::arrived() {
    scene_->enter();
    if (request_) return leave();
    phase_ = Phase::Showing;
    stage_.input().setEnabled(true);
}

}  // namespace quimbly
