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

std::optional<Element> elementOf(const MailEvent& event) {
    return Element::parse(event.mid, event.mx, event.my, event.maction, event.mlastmove);
}

/// Whether the sender spent the time between the two taking a photo, choosing a song or typing.
bool isPause(const Element& before, const Element& after) {
    if (before.is(Indicator::Camera)) return after.is(Indicator::CameraClosed);
    if (before.is(Indicator::Music)) return after.is(Indicator::MenuClosed);
    return before.is(Indicator::Text) && (after.action == Action::Text || after.is(Indicator::MenuClosed));
}

}  // namespace

void Player::playVesk() {
    events_ = vesk_.app.loadsave.loadVeskmail(vesk_.handoff.veskMailFile);
    if (events_.empty()) return;
    Uptime total = events_.size() == 1 ? kBarOfOneEvent : 0ms;
    for (size_t index = 0; index + 1 < events_.size(); ++index) total += gapAfter(index, kPauseInBar);
    addTimeBar(vesk_.layers.bar, {vesk_.playArea.centre().x, vesk_.playArea.bottom + 1}, vesk_.dim.xB,
               kPurple, std::chrono::round<Millis>(total));
    play(0);
}

void Player::play(size_t index) {
    if (const auto element = elementOf(events_[index])) veskin.raise(*element);
    if (index + 1 == events_.size()) return;
    vesk_.visit.after(gapAfter(index, kPauseInReplay), [this, index] { play(index + 1); });
}

Uptime Player::gapAfter(size_t index, double pauseShare) const {
    const MailEvent &event = events_[index], &next = events_[index + 1];
    const Span gap = std::clamp(Span(next.mtime) - Span(event.mtime), Span::zero(), kLongestGap);
    const auto before = elementOf(event), after = elementOf(next);
    return std::chrono::round<Uptime>(before && after && isPause(*before, *after) ? gap * pauseShare : gap);
}

}  // namespace quimbly::live
