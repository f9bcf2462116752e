#include "live/vesk.h"

namespace quimbly::live {
namespace {

std::vector<Person> recipientsOf(const State& state) {
    if (!state.handoff.tmgModeOnTM) return {state.handoff.partner};
    std::vector<Person> people;
    for (const ContactEntry& entry : state.groups.tmgList) people.push_back(entry.person());
    return people;
}

}  // namespace

Vesk::Vesk(Context& context, const Scope& scope, Group view)
    : app(context),
      dim(app.dim),
      palettes(app.state.palettes),
      visit(scope),
      playArea(dim.playArea()),
      layers{std::move(view)},
      handoff(app.state.handoff),
      recipients(recipientsOf(app.state)),
      channel(app.connection, app.engine.timers, visit, ChannelNames::of(handoff, app.state.me)) {
    if (handoff.requestactive) channel.startPublishing();
}

void Vesk::appendElement(const Element& element) {
    if (element.addressee() <= 1) channel.append(element);
    veskout.raise(element);
}

void Vesk::sendNow(const Element& element) {
    appendElement(element);
    channel.flushBatch();
}

void Vesk::indicate(Indicator indicator) {
    if (hasAudience()) sendNow(Element::of(indicator));
}

void Vesk::sendHeartbeat() {
    appendElement({.id = numberText(State::vMy), .action = Action::Heartbeat});
}

void Vesk::turnLive() {
    handoff.veskactive = handoff.requestactive = true;
    // The service layer looks here, so as not to ring for somebody who is already there.
    app.state.handoff.veskactive = app.state.handoff.requestactive = true;
    channel.startPublishing();
    // The partner may have come too late for all our earlier beats, and there will be no more.
    sendHeartbeat();
}

Point Vesk::withinReach(Point place) const {
    return {std::clamp(place.x, -dim.xB, 2 * dim.xB), std::clamp(place.y, -dim.yB, 2 * dim.yB)};
}

}  // namespace quimbly::live
