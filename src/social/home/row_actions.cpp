#include "social/home/row_actions.h"

namespace quimbly::social {

using namespace text;

void RowActions::handle(RowEvent::Kind gesture, RecentEntry entry) {
    switch (gesture) {
        case RowEvent::Kind::Tap: return tapped(entry);
        case RowEvent::Kind::SwipeLeft: return askToRemove(entry);
        case RowEvent::Kind::SwipeRight: return recordVeskmail(entry);
    }
}

void RowActions::tapped(const RecentEntry& entry) {
    Alerts& alerts = app_.alerts;
    const bool hasVeskmail = entry.tmhandled != MailState::None;
    if (entry.person().isApp()) {
        if (!hasVeskmail) return alerts.tell(tTQBM, entry.firstname);
        alerts.confirm(tTQBTM, tMQBTM, tBOk, later(&RowActions::play, entry));
    } else if (entry.person().isAnonymous()) {
        if (!hasVeskmail) return alerts.tell(tTSecretVesk, tLVeskAnonymous);
        alerts.confirm(tTSecretVeskMail, tMVeskMailAnonymous, tBOk, later(&RowActions::play, entry));
    } else if (entry.entrytype == EntryType::Group) {
        if (entry.tmhandled != MailState::Invited) return openGroup(entry);
        alerts.confirm(tTTGJoinQ, app_.tr(tMTGJoinQ, entry.fullname, entry.username), tBOk,
                       later(&RowActions::joinGroup, entry));
    } else if (entry.entrytype == EntryType::ContactRequest) {
        alerts.confirm(tTContactRequest, app_.tr(tMGotContactRequest, entry.firstname), tBOk,
                       later(&RowActions::acceptContact, entry));
    } else if (entry.entrytype == EntryType::ContactConfirmed) {
        alerts.tell(tTContactRequest, app_.tr(tMGotConfirmedRequest, entry.firstname),
                    later(&RowActions::remove, entry));
    } else {
        tappedPerson(entry);
    }
}

void RowActions::tappedPerson(const RecentEntry& entry) {
    const auto answered = visit_.guard([this, entry](int button) {
        if (button == 1) app_.handoffs.requestLive(entry.person());
        if (button == 3) play(entry);
    });
    if (entry.tmhandled == MailState::None) {
        app_.device.system.vibrate();
        app_.alerts.ask(tTVeskQ, app_.tr(tMVeskQSR, entry.firstname), {tBVesk, tBCancel}, answered);
    } else if (entry.tmhandled == MailState::New || entry.tmhandled == MailState::Played) {
        app_.alerts.ask(tTTMPlay, app_.tr(tMTMPlaySR, entry.fullname), {tBTMVesk, tBCancel, tBTMPlay},
                        answered);
    }
}

void RowActions::askToRemove(const RecentEntry& entry) {
    Alerts& alerts = app_.alerts;
    if (entry.entrytype != EntryType::Group) {
        alerts.confirm(tTRemove, app_.tr(tMRemove, entry.fullname), tBYesRemove,
                       later(&RowActions::remove, entry));
    } else if (entry.tmhandled == MailState::Invited) {
        alerts.confirm(tTTGLeaveCRQ, app_.tr(tMTGLeaveCRQ, entry.fullname), tBTGLeaveCR,
                       later(&RowActions::leaveGroup, entry));
    } else {
        alerts.confirm(tTTGLeaveQ, app_.tr(tMTGLeaveQ, entry.fullname), tBTGLeave,
                       later(&RowActions::leaveGroup, entry));
    }
}

void RowActions::recordVeskmail(const RecentEntry& entry) {
    if (entry.entrytype == EntryType::Group) return app_.groups.addPartforTMG({entry.userid, entry.fullname});
    const Person person = entry.person();
    const bool contactEvent =
        entry.entrytype == EntryType::ContactRequest || entry.entrytype == EntryType::ContactConfirmed;
    if (contactEvent || person.isApp() || person.isAnonymous()) return;
    app_.device.system.vibrate();
    app_.handoffs.recordFor(person);
}

void RowActions::play(const RecentEntry& entry) {
    app_.recentLists.setState(entry, MailState::Played);
    app_.handoffs.play(entry.person(), entry.tmname);
}

void RowActions::openGroup(const RecentEntry& entry) {
    app_.state.groups.tgActive = {entry.userid, entry.fullname};
    app_.recentLists.setState(entry, MailState::GroupPlayed);
    app_.playButtonSound();
    app_.gotoScene(scene::veskgroups, Effect::SlideLeft, 200ms);
}

void RowActions::joinGroup(const RecentEntry& entry) {
    app_.groups.join(entry.userid, [&app = app_, entry](bool joined) {
        if (!joined) return app.alerts.tellError();
        app.recentLists.setState(entry, MailState::Joined);
        app.state.recent.doReload = true;
    });
}

void RowActions::leaveGroup(const RecentEntry& entry) {
    app_.groups.leave(entry.userid);
    remove(entry);
}

void RowActions::acceptContact(const RecentEntry& entry) {
    app_.contacts.accept(entry.person());
    remove(entry);
    app_.pushSender.sendPN(
        {.type = PushType::ContactConfirmed, .to = entry.person(), .text = app_.state.me.fb_full_name + "!"});
}

void RowActions::remove(const RecentEntry& entry) {
    app_.recentLists.remove(entry);
    reloadList_();
}

Callback RowActions::later(void (RowActions::*action)(const RecentEntry&), const RecentEntry& entry) {
    return visit_.guard([this, action, entry] { (this->*action)(entry); });
}

}  // namespace quimbly::social
