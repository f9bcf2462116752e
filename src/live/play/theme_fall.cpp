#include "live/play/theme_fall.h"

#include <fmt/core.h>

namespace quimbly::live {
namespace {

struct Theme {
    /// The range of the spin, in degrees a frame, and the angle at which a picture turns back.
    int rotspeed;
    double rotlimit;
    double grav;
    /// The number of waves, and of pictures in each.
    int waves, dens;
    /// The range of the speed at the start.
    int yspeed;
    Millis transtime;
    int nrimgs;
    int minsize, maxsize;
};

constexpr std::array<Theme, 5> kThemes{{
    {10, 45, 0.05, 20, 3, 3, 2000ms, 4, 5, 50},
    {5, 3600, 0.02, 20, 5, 2, 2500ms, 4, 5, 20},
    {6, 20, 0.05, 20, 2, 3, 2000ms, 4, 5, 40},
    {5, 3600, 0.02, 20, 3, 3, 2500ms, 4, 5, 30},
    {10, 3600, 0.04, 20, 5, 3, 2500ms, 6, 5, 30},
}};

constexpr Millis kWaveInterval = 200ms;

}  // namespace

ThemeFall::ThemeFall(Vesk& vesk) : vesk_(vesk) {
    vesk.app.engine.shaken.listen(vesk.visit, [this] { shakeListener(); });
}

void ThemeFall::shakeListener() {
    if (falling_) return;
    if (vesk_.hasAudience()) vesk_.sendNow({.id = "", .x = numberText(theme_), .action = Action::Shake});
    startThemeFall();
}

void ThemeFall::receive(const Element& element) {
    setTheme(choiceIn(element.x, kThemes.size()).value_or(1));
    startThemeFall();
}

void ThemeFall::startThemeFall() {
    const Theme& theme = kThemes[theme_ - 1];
    // A fall that the partner starts during one of ours joins it, and ends with it. Its timers that are
    // still to run then must leave a later fall alone.
    if (!std::exchange(falling_, true)) ++fall_;
    const int fall = fall_;
    for (int number = 1; number <= theme.waves; ++number) {
        vesk_.visit.after(number * kWaveInterval, [this, fall] {
            if (falling_ && fall == fall_) wave();
        });
    }
    vesk_.visit.after(theme.waves * kWaveInterval + theme.transtime, [this, fall] {
        if (fall == fall_) clearThemeFall();
    });
}

void ThemeFall::wave() {
    const Theme& theme = kThemes[theme_ - 1];
    Random& random = vesk_.app.engine.random;
    for (int count = 0; count < theme.dens; ++count) {
        const double x = random.between(1, static_cast<int>(vesk_.dim.xB));
        const Size size = square(random.between(theme.minsize, theme.maxsize));
        const std::string file =
            fmt::format("images/snow/{}t{}.png", theme_, random.between(1, theme.nrimgs));
        const Image picture = vesk_.layers.themeFall.addImage(file, {x, kBarsHeight}, size);
        picture.animate({.time = theme.transtime, .alpha = 0});
        particles_.push_back({.picture = picture,
                              .yMove = (random.between(1, theme.yspeed) + 1) / 2.0,
                              .gravity = theme.grav,
                              .rotSpeed = theme.rotspeed / 2.0 - random.between(1, theme.rotspeed)});
    }
}

void ThemeFall::step() {
    for (auto& [picture, yMove, gravity, rotSpeed] : particles_) {
        if (!picture.visible()) continue;
        yMove += gravity;
        picture.setPosition(picture.position() + Point{0, yMove});
        picture.setVisible(picture.position().y <= vesk_.playArea.bottom);
        picture.setRotation(picture.rotation() + rotSpeed);
        if (std::abs(picture.rotation()) > kThemes[theme_ - 1].rotlimit) rotSpeed = -rotSpeed;
    }
}

void ThemeFall::clearThemeFall() {
    falling_ = false;
    vesk_.layers.themeFall.clear();
    particles_.clear();
}

}  // namespace quimbly::live
