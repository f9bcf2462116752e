#include "live/mail/player.h"

#include "live/screen/time_bar.h"

namespace quimbly::live {
namespace {

using Span = std::chrono::duration<double, std::milli>;

constexpr double kPauseInReplay = 0.1;
constexpr double kPauseInBar = 0.12;
constexpr Millis kBarOfOneEvent = 1000ms;
/// The times come from a stranger's file, and must not overflow a timer.
constexpr Span kLongestGap = 1h;

/// Whether the sender spent the time between the two taking a photo, choosing a song or typing.
bool isPause(const Element& before, const Element& after) {
    if (before.is(Indicator::Camera)) return after.is(Indicator::CameraClosed);
    if (before.is(Indicator::Music)) return after.is(Indicator::MenuClosed);
    return before.is(Indicator::Text) && (after.action == Action::Text || after.is(Indicator::MenuClosed));
}

bool isFinger(const Element& element) {
    return element.action >= Action::FingerDown && element.action <= Action::FingerCancel;
}

}  // namespace

void Player::playVesk() {
    const std::vector<MailEvent> events = vesk_.app.loadsave.loadVeskmail(vesk_.handoff.veskMailFile);
    if (events.empty()) return;

    Span total = events.size() == 1 ? kBarOfOneEvent : 0ms, time(events.front().mtime);
    std::optional<Element> before;
    for (const MailEvent& event : events) {
        const auto element = Element::parse(event.mid, event.mx, event.my, event.maction, event.mlastmove);
        const Span gap = std::clamp(Span(event.mtime) - time, Span::zero(), kLongestGap);
        const bool pause = before && element && isPause(*before, *element);
        steps_.push_back({std::chrono::round<Uptime>(pause ? gap * kPauseInReplay : gap), element});
        total += pause ? gap * kPauseInBar : gap;
        time = Span(event.mtime);
        // The press that opens the camera is recorded after the camera's indicator, and does not end the
        // pause.
        if (!(before && before->is(Indicator::Camera) && element && isFinger(*element))) before = element;
    }
    addTimeBar(vesk_.layers.bar, {vesk_.playArea.centre().x, vesk_.playArea.bottom + 1}, vesk_.dim.xB,
               kPurple, std::chrono::round<Millis>(total));
    play(0);
}

void Player::play(size_t index) {
    if (const auto& element = steps_[index].element) veskin.raise(*element);
    if (++index < steps_.size()) vesk_.visit.after(steps_[index].wait, [this, index] { play(index); });
}

}  // namespace quimbly::live
