/*
 * Runs the screen of a vesk: connects the signals of its parts, steps the moving ones on each
 * frame and routes incoming elements. Elements from the channel and from a replayed veskmail both
 * go through processelement(), so the parts need not know which they are showing. The ways out
 * shown here meet in goBack(), which ends the recording and settles the recent partner and the
 * hand-off before it changes the scene.
 */
#include "live/live_screen.h"

#include "live/draw/finger_marks.h"
#include "live/screen/intro.h"

namespace quimbly::live {

LiveScreen::LiveScreen(Context& app, Group view) : Screen(app, std::move(view), scene::veskactive) {
    state_.incoming.incomingveskready = state_.incoming.waitingvesk = false;
    state_.progress = {.resultdone = true};

    const auto show = [this](const Element& element) { processelement(element); };
    vesk_.channel.received.listen(visit_, show);
    player_.veskin.listen(visit_, show);
    vesk_.channel.partnerHeard.listen(visit_, [this] { partnerHeard(); });
    ownFinger_.touching.listen(visit_, [this](const DisplayObject& finger) { CheckCollision(finger); });
    bar_.leavePressed.listen(visit_, [this] { askToLeave(); });
    waiting_.ended.listen(visit_, [this] { begin(); });
    // The order matters: goBack() sets recentadd when the vesk is live, and the reset has to undo
    // that.
    waiting_.cancelled.listen(visit_, [this] {
        goBack();
        state_.recent.recentadd.reset();  // Even if the partner came at the last moment, no vesk was held.
    });
}

void LiveScreen::enter() {
    app_.loadsave.loadFavourites();
    // With the overlay up, begin() is left to the `ended` signal of waiting_.
    if (!waiting_.overlayShown()) begin();
}

void LiveScreen::enterFrame() {
    if (vesk_.handoff.forceGoBack || state_.incoming.newvesk) return goBack();
    app_.status.showPending(vesk_.status);
    waiting_.step();
    ball_.step();
    fall_.step();
    sparks_.step();
    flying_.stepFlyingItems();
}

void LiveScreen::processelement(const Element& element) {
    // Replayed elements pass this guard too. A refused one is dropped before any part sees it.
    if (!floodGuard_.admits(element.action, app_.engine.timers.now())) return;
    switch (element.action) {
        case Action::FingerDown: return partnerFinger_.down(element);
        case Action::FingerMove: return partnerFinger_.move(element);
        case Action::FingerUp:
        case Action::FingerCancel: return partnerFinger_.up(element);
        case Action::Line: return drawing_.receiveLine(element);
        case Action::Undo: return drawing_.doEraseRemote();
        case Action::Trash: return drawing_.clear();
        case Action::Indicator: letters_.clearPartnerBar(); return bar_.processIndicator(element);
        case Action::Leave: return partnerLost();
        case Action::Icon: return icons_.showPartnerIcon(element);
        case Action::Letter: return letters_.showLetterIcon(element);
        case Action::Note: return piano_.showPartnerNote(element);
        case Action::Symbol: return symbols_.receive(element);
        case Action::Text: return letters_.showPartnerText(element);
        case Action::Shake: return fall_.receive(element);
        case Action::Photo: return photos_.showReceivedPhoto(element);
        case Action::Ball: return ball_.processBall(element);
        case Action::BallOut: return ball_.processClaim(element);
        case Action::Heartbeat:  // Has done its work by arriving.
        case Action::FingerRest: return;
        case Action::Snippet: return snippets_.newremoteveskbeat(element);
    }
}

void LiveScreen::CheckCollision(const DisplayObject& finger) {
    // While the ball is in play the fingers make no sparks. Otherwise two pictures 40 wide touch
    // when their positions are less than 40 apart: 39 gives sparks, 40 does not.
    if (ball_.inPlay()) return ball_.hitBy(finger);
    if (Collided(finger, partnerFinger_.touchable())) sparks_.burst(finger.position());
}

void LiveScreen::begin() {
    if (vesk_.recording()) recorder_.recordVesk();
    demoVesk(vesk_, [this] {
        if (vesk_.handoff.veskMailPlay) player_.playVesk();
    });
}

void LiveScreen::partnerHeard() {
    // Returns at once when nothing is being recorded, so no check is needed here.
    recorder_.dropRecording();
    vesk_.turnLive();
    bar_.showConnected();
}

void LiveScreen::partnerLost() {
    menus_.closeMenus();
    // A second Leave brings no second alert, yet it still makes way for a call, because that test
    // comes before the one on `told`. The flag also keeps leave() from sending a Leave back.
    const bool told = std::exchange(partnerLeft_, true);
    // Somebody else is calling: make way for that.
    if (state_.incoming.activeveskalert) return goBack();
    if (told) return;
    app_.alerts.tell(text::tTLostVesk, app_.tr(text::tMLostVesk, vesk_.handoff.partner.first),
                     visit_.guard([this] { goBack(); }));
}

void LiveScreen::askToLeave() {
    app_.playButtonSound();
    if (!vesk_.live()) return goBack();
    app_.alerts.confirm(text::tTDisconnect, text::tMDisconnect, text::tBYes,
                        visit_.guard([this] { goBack(); }));
}

void LiveScreen::goBack() {
    if (!visit_.alive()) return;
    app_.engine.timers.cancelAll();
    // A recording that ran out of budget has already cleared veskMailRecord, so the user is not
    // asked twice.
    recorder_.stopRecord();
    if (vesk_.live()) state_.recent.recentadd = vesk_.handoff.partner;

    // The hand-off of a call that was accepted meanwhile is left for the home screen, which comes back here.
    const bool newvesk = state_.incoming.newvesk;
    // An accepted call outranks the group: with newvesk set, toGroup is false and the way leads to
    // veskopen.
    const bool toGroup = vesk_.handoff.tgPlayingGroupTM && !newvesk;
    // Puts back tgPlayingGroupTM alone; the other fields return to their defaults. Whatever is
    // needed from the old hand-off must be read above this line.
    if (!newvesk) state_.handoff = {.tgPlayingGroupTM = toGroup};
    app_.gotoScene(toGroup ? scene::veskgroups : scene::veskopen, Effect::Fade, 200ms);
}

void LiveScreen::leave() {
    if (vesk_.live() && !partnerLeft_) vesk_.sendNow({.action = Action::Leave});
    state_.incoming.inveskactive = false;
}

}  // namespace quimbly::live
