/*
 * Keeps a cover over the screen until the partner is live, sending heartbeats meanwhile. The
 * constructor starts both, and step() has to be called repeatedly to notice the partner and lift
 * the cover. When patience runs out, a question follows whose answer cancels, starts the cover
 * anew or turns to a veskmail.
 */
#include "live/screen/waiting.h"

#include "core/widgets/connecting_cover.h"

namespace quimbly::live {
namespace {

constexpr Millis kHeartbeatInterval = 1000ms;
/// Thirteen seconds.
constexpr int kHalfPulsesOfPatience = 26;

// Numbered from one in the order in which askAboutNoResponse() lists the buttons, so the two must
// change together.
enum NoResponseButton { kKeepWaiting = 1, kCancel, kLeaveVeskmail };

}  // namespace

Waiting::Waiting(Vesk& vesk) : vesk_(vesk) {
    if (!vesk.handoff.requestactive) return;
    showConnectMenu();
    beat();
}

void Waiting::step() {
    if (overlay_ && vesk_.live()) removeConnectMenu();
}

void Waiting::beat() {
    // Recording counts as an audience too, so choosing a veskmail ends the beats just as the
    // partner's arrival does.
    if (vesk_.hasAudience()) return;
    vesk_.sendHeartbeat();
    vesk_.visit.after(kHeartbeatInterval, [this] { beat(); });
}

void Waiting::showConnectMenu() {
    halfPulses_ = 0;
    overlay_.remove();
    overlay_ = addConnectingCover(vesk_.layers.waiting, vesk_.dim, "images/icons/connect.png", [this] {
        if (++halfPulses_ < kHalfPulsesOfPatience) return true;
        if (vesk_.visit.alive()) askAboutNoResponse();
        return false;
    });
}

void Waiting::removeConnectMenu() {
    overlay_.remove();
    ended.raise();
}

void Waiting::askAboutNoResponse() {
    std::vector<Alerts::Wording> buttons{text::tBKeepWaiting, text::tBCancel};
    // An anonymous caller has no address to leave anything at.
    if (!vesk_.handoff.partner.isAnonymous()) buttons.emplace_back(text::tBVeskMail);

    vesk_.app.alerts.ask(text::tTNoResponse, text::tMNoResponse, buttons,
                         vesk_.visit.guard([this](int button) {
                             if (button == kCancel) return cancelled.raise();
                             if (vesk_.live()) return;  // The partner came while the question was open.
                             if (button == kKeepWaiting) return showConnectMenu();
                             // Set before `ended` is raised, so that its listeners already find
                             // recording() true.
                             vesk_.handoff.veskMailRecord = true;
                             removeConnectMenu();
                         }));
}

}  // namespace quimbly::live
