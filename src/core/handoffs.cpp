/*
 * Fills `state.handoff` with what the live screen has to know, and then opens that screen. A live
 * request, a recording or a playback builds a whole `VeskHandoff` and passes it to `open`; fields
 * that it does not name keep their defaults. An incoming call takes two steps: `acceptIncoming`
 * notes the caller and the channel, and `joinIncoming` later builds a fresh handoff from that
 * note.
 */
#include "core/handoffs.h"

#include "core/context.h"

namespace quimbly {

void Handoffs::requestLive(const Person& partner, Sender sender) {
    const bool secret = sender == Sender::Anonymous;
    // Made once and used twice: the push and the handoff must carry the same channel, or the two
    // sides would not meet.
    const std::string channel = secret ? newChannel() : kNoId;
    app_.pushSender.sendPN({.type = secret ? PushType::SecretLive : PushType::Live,
                            .to = partner,
                            .text = app_.state.me.fb_full_name,
                            .stChannel = channel});
    open({.veskinit = secret ? VeskKind::Secret : VeskKind::Outgoing,
          .partner = partner,
          .stChannel = channel,
          .requestactive = true,
          .stModeOnTM = secret});
}

void Handoffs::recordFor(const Person& recipient, Sender sender, ReturnTo back) {
    const bool secret = sender == Sender::Anonymous;
    open({.veskinit = secret ? VeskKind::Secret : VeskKind::Outgoing,
          .partner = recipient,
          .stChannel = secret ? newChannel() : kNoId,
          .directTM = true,
          .veskMailRecord = true,
          .stModeOnTM = secret,
          .tgPlayingGroupTM = back == ReturnTo::Group});
}

void Handoffs::recordForSeveral(const std::optional<GroupRef>& group) {
    open({.veskinit = VeskKind::Several,
          .partner = {.ltype = LoginType::Email},
          .stChannel = newChannel(),
          .directTM = true,
          .veskMailRecord = true,
          .tmgModeOnTM = true,
          .tgModeOnTM = group.has_value(),
          .tgSend = group.value_or(GroupRef())});
}

void Handoffs::play(const Person& sender, const std::string& fileName, ReturnTo back) {
    open({.partner = sender,
          .veskMailPlay = true,
          .veskMailFile = fileName,
          .tgPlayingGroupTM = back == ReturnTo::Group});
}

void Handoffs::playAlone() {
    open({});
}

void Handoffs::acceptIncoming(const Person& caller, const std::string& stChannel) {
    VeskHandoff& handoff = app_.state.handoff;
    handoff.veskinit = VeskKind::Incoming;
    handoff.partner = caller;
    handoff.stChannel = stChannel;
    handoff.requestactive = true;
}

void Handoffs::joinIncoming() {
    State& state = app_.state;
    // With both flags down the call no longer counts as pending, so a later `forgetLastVesk` can
    // clear its handoff.
    state.incoming.incomingveskready = false;
    state.incoming.newvesk = false;
    open({.veskinit = VeskKind::Incoming,
          .partner = state.handoff.partner,
          .stChannel = state.handoff.stChannel,
          .requestactive = true});
}

void Handoffs::forgetLastVesk() {
    State& state = app_.state;
    // A pending call has its partner and channel in the handoff, which `joinIncoming` still needs.
    // `veskactive` falls in either case.
    if (!state.incoming.newvesk && !state.incoming.incomingveskready) state.handoff = {};
    state.handoff.veskactive = false;
}

std::string Handoffs::newChannel() {
    // The upper bound does not fit in 32 bits, hence `int64_t`.
    return std::to_string(app_.engine.random.between<int64_t>(1, 99'999'999'999));
}

void Handoffs::open(VeskHandoff handoff) {
    // Stored before the scene changes, so that the new screen finds it.
    app_.state.handoff = std::move(handoff);
    app_.gotoScene(scene::veskactive, Effect::Fade, 100ms);
}

}  // namespace quimbly
