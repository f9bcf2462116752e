#include "social/groups/invite_tab.h"

#include "social/widgets/person_row.h"

namespace quimbly::social {

using namespace text;

void InviteTab::build(const Scope& shown) {
    State& state = app_.state;
    state.progress.doStatus = StatusCode::GTCL;
    showEntries(0);
    app_.groups.doGetGroups(state.groups.tguGroups);
    app_.contacts.doGetFriends();
    // The friends that are known already will do; the fetch is waited for only when there is no list yet.
    shown.when([&state] { return !state.people.fbfriends.empty(); }, 100ms, [this] { fill(); });
}

void InviteTab::fill() {
    candidates_.clear();
    if (const GroupEntry* known = app_.groups.find(group().id)) {
        const auto& fbfriends = app_.state.people.fbfriends;
        std::copy_if(fbfriends.begin() + ContactEntry::kPlaceholders, fbfriends.end(),
                     std::back_inserter(candidates_), [known](const ContactEntry& contact) {
                         return std::ranges::none_of(known->gUsers, [&](const GroupMember& member) {
                             return isKnownAs(contact, member.uid, member.fbid);
                         });
                     });
    }
    showEntries(candidates_.size());
    app_.state.progress.doStatus = StatusCode::DEL;
}

void InviteTab::drawEntry(size_t entry, const Group& view) const {
    const ContactEntry& contact = candidates_[entry];
    const Person person = contact.person();
    PersonRow row(view, rowSize_);
    // A friend's name comes in parts from the social network, and its full form may hold a middle name.
    row.addAvatar(pictureOf(person), person, 0.8, 0.36, {}, contact.last_name);
    row.addMarker(selection_.tickFor(contact), 0.8);
    row.addLines({.title = titleOf(person), .username = shownUsername(person)});
}

void InviteTab::onHeader(Gesture gesture) {
    if (gesture != Gesture::Tap) return belowRows(gesture);
    if (selection_.empty()) return;
    app_.alerts.confirm(tTTGAddSelectedQ, app_.tr(tMTGAddSelectedQ) + selection_.names(), tBOk,
                        host_.visit.guard([this] { invite(); }));
}

void InviteTab::onEntry(Gesture gesture, size_t entry) {
    if (gesture != Gesture::Tap) return belowRows(gesture);
    selection_.toggle(candidates_[entry]);
    host_.list.redraw();
}

void InviteTab::belowRows(Gesture gesture) {
    if (gesture == Gesture::SwipeRight) host_.show(Tab::Participants);
}

void InviteTab::invite() {
    const Callback closed = host_.visit.guard([this] { host_.show(Tab::Activity); });
    // The outcome is told on whatever screen shows by then.
    app_.groups.invite(group(), app_.state.groups.tmgList, [&alerts = app_.alerts, closed](bool invited) {
        invited ? alerts.tell(tBOk, tMTGSelectedInvited, closed) : alerts.tellError();
    });
}

}  // namespace quimbly::social
