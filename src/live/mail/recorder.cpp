/*
 * Records the own elements as a veskmail, with one list of moves for each recipient, while a
 * budget runs down. Recording lasts as long as veskMailRecord is set. stopRecord() and
 * dropRecording() both clear that flag as they test it, so the first of them to run decides and
 * later calls do nothing. stopRecord() completes the lists and hands them to askToSend().
 */
#include "live/mail/recorder.h"

#include "engine/util/json.h"

namespace quimbly::live {
namespace {

MailEvent eventOf(const Element& element, int64_t time) {
    return {element.id, element.x, element.y, std::string(codeOf(element.action)), element.lastmove, time};
}

/// A recording must not end with a finger down.
void liftFinger(std::vector<MailEvent>& moves) {
    if (moves.empty()) return;
    MailEvent last = moves.back();
    if (last.maction != codeOf(Action::FingerDown) && last.maction != codeOf(Action::FingerMove)) return;
    // The copied event keeps its id and place: a last FingerMove at 4200 is followed by a FingerUp
    // at 4210.
    last.maction = codeOf(Action::FingerUp);
    last.mtime += 10;
    moves.push_back(std::move(last));
}

/// A photo that is still being uploaded when the recording ends will not be in it; without this the receiver
/// would see the camera on the bar to the end.
void closeCamera(std::vector<MailEvent>& moves, int64_t now) {
    // Searches from the back for the latest indicator, so a camera that was followed by any other
    // indicator needs nothing added.
    const auto indicator =
        std::ranges::find(moves.rbegin(), moves.rend(), codeOf(Action::Indicator), &MailEvent::maction);
    if (indicator == moves.rend() || indicator->mid != toCode(Indicator::Camera)) return;
    moves.push_back(eventOf(Element::of(Indicator::CameraClosed), now));
}

}  // namespace

void Recorder::recordVesk() {
    for (const Person& recipient : vesk_.recipients) copies_.push_back({recipient});
    counter_ = vesk_.layers.play.addText("", {vesk_.playArea.centre().x, 1.5 * kBarsHeight},
                                         {.size = vesk_.dim.xB / 5, .colour = Colour::grey(0.4)});
    counter_.setAlpha(0.2);
    showBudget();
    vesk_.veskout.listen(vesk_.visit, [this](const Element& element) {
        if (vesk_.recording()) record(element);
    });
}

void Recorder::record(const Element& element) {
    const int addressee = element.addressee();
    MailEvent event = eventOf(element, std::chrono::round<Millis>(vesk_.app.engine.timers.now()).count());
    if (addressee) event.my = "0";
    int number = 0;
    for (Veskmail::Copy& copy : copies_) {
        // Recipients count from 1 in the order of copies_: 2 reaches the second copy alone, 0
        // reaches them all. The budget is charged once either way.
        if (++number == addressee || addressee == 0) copy.moves.push_back(event);
    }
    charge(element.action);
}

void Recorder::charge(Action action) {
    switch (action) {
        case Action::FingerDown:
        case Action::FingerMove:
        case Action::FingerUp: budget_ -= 1; break;
        case Action::Undo: budget_ += 2 * kFifths; break;
        // Stopping at 0 matters, since the end is recognised by equality: with 3 fifths left, a
        // cost of 5 gives 0 and not -2.
        default: budget_ = std::max(budget_ - kFifths, 0);
    }
    showBudget();
    if (budget_ == 0) stopRecord();
}

void Recorder::showBudget() const {
    // Rounds to the nearest whole: 748 fifths show as 150, 747 as 149.
    counter_.setText(std::to_string((budget_ + kFifths / 2) / kFifths));
}

void Recorder::stopRecord() {
    VeskHandoff& handoff = vesk_.handoff;
    if (!std::exchange(handoff.veskMailRecord, false) || copies_.empty() || copies_.front().moves.empty())
        return;
    const int64_t now = std::chrono::round<Millis>(vesk_.app.engine.timers.now()).count();
    for (Veskmail::Copy& copy : copies_) {
        // Has to come before closeCamera(), because it looks at the last event only.
        liftFinger(copy.moves);
        closeCamera(copy.moves, now);
    }

    Veskmail mail{.copies = std::move(copies_),
                  .forSeveral = handoff.tmgModeOnTM,
                  .group = handoff.tgModeOnTM ? std::optional(handoff.tgSend) : std::nullopt,
                  .anonymous = handoff.stModeOnTM,
                  .stChannel = handoff.stChannel};
    // The screen is still there at the answer only if it was the budget that ended the recording.
    auto leave = vesk_.visit.guard([&handoff] { handoff.forceGoBack = true; });
    // The answer may come after goBack() has replaced the hand-off, so forSeveral is copied now.
    // `leave` runs whether the user sends or declines.
    askToSend(
        vesk_.app, std::move(mail),
        [&groups = vesk_.app.state.groups, forSeveral = handoff.tmgModeOnTM, leave](bool sending) mutable {
            if (sending && forSeveral) groups.tmgList.clear();
            leave();
        });
}

void Recorder::dropRecording() {
    if (!std::exchange(vesk_.handoff.veskMailRecord, false)) return;
    counter_.remove();
    vesk_.playSound(recordEndSound);
    vesk_.app.cloud.run("deleterecent", {{"fbUser", vesk_.app.state.me.fb_user_id},
                                         {"fromFbUser", vesk_.handoff.partner.tag()}});
}

}  // namespace quimbly::live
