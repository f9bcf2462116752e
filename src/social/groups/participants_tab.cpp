#include "social/groups/participants_tab.h"

#include "social/widgets/person_row.h"

namespace quimbly::social {

void ParticipantsTab::build(const Scope& shown) {
    State& state = app_.state;
    state.progress.doStatus = state.groups.tgGroups.empty() ? StatusCode::TGGP : StatusCode::DEL;
    show(knownParticipants());
    app_.groups.doGetGroups(state.groups.tguGroups, shown.guard([this] {
        app_.state.progress.doStatus = StatusCode::DEL;
        if (auto fetched = knownParticipants(); fetched != participants_) show(std::move(fetched));
    }));
}

std::vector<ParticipantsTab::Participant> ParticipantsTab::knownParticipants() const {
    std::vector<Participant> participants;
    if (const GroupEntry* known = app_.groups.find(group().id)) {
        for (const GroupMember& member : known->gUsers) participants.push_back({member, true});
        for (const GroupMember& invited : known->gReqUsers) participants.push_back({invited, false});
    }
    return participants;
}

void ParticipantsTab::show(std::vector<Participant> participants) {
    participants_ = std::move(participants);
    showEntries(participants_.size());
}

void ParticipantsTab::drawEntry(size_t entry, const Group& view) const {
    const Person person = participants_[entry].who.person();

    PersonRow row(view, rowSize_);
    row.addAvatar(pictureOf(person), person, 0.8, 0.36, kNone);
    row.addMarker(participants_[entry].joined ? "images/indcc.png" : "images/indcr.png", 0.8);
    row.addLines({.title = titleOf(person)});
}

void ParticipantsTab::onHeader(Gesture gesture) {
    if (gesture == Gesture::SwipeLeft) host_.show(Tab::Contacts);
}

void ParticipantsTab::onEntry(Gesture gesture, size_t entry) {
    Person person = participants_[entry].who.person();
    // A member's user name is not known, and the group's name says where the two met.
    person.username = group().name;
    switch (gesture) {
        case Gesture::Tap:
            return app_.alerts.confirm(
                text::tTVeskQ, app_.tr(text::tMTGVeskQ, person.first), text::tBVesk,
                host_.visit.guard([this, person] { app_.handoffs.requestLive(person); }));
        case Gesture::SwipeLeft: return host_.show(Tab::Contacts);
        case Gesture::SwipeRight:
            return app_.handoffs.recordFor(person, Handoffs::Sender::Named, Handoffs::ReturnTo::Group);
    }
}

void ParticipantsTab::belowRows(Gesture gesture) {
    if (gesture == Gesture::SwipeLeft) host_.show(Tab::Contacts);
    if (gesture == Gesture::SwipeRight) host_.show(Tab::Activity);
}

}  // namespace quimbly::social
