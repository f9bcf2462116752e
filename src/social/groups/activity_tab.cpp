/*
 * Lists the stored events of one group and acts on gestures made on them. build() loads and
 * filters the events, and the entry numbers that reach drawEntry() and onEntry() are positions in
 * that result. Playing and removing go through the recent lists, and after a removal the tab is
 * shown again so that it is built from what is stored.
 */
#include "social/groups/activity_tab.h"

#include "core/dates.h"
#include "social/widgets/list_parts.h"
#include "social/widgets/person_row.h"

namespace quimbly::social {

void ActivityTab::build(const Scope&) {
    events_ = app_.loadsave.loadGroupVeskes();
    app_.state.progress.doStatus = events_.empty() ? StatusCode::TGCA : StatusCode::DEL;
    // The store holds events of other groups too. Of five events, with one placeholder and two
    // from elsewhere, two remain and get rows.
    std::erase_if(events_, [&](const GroupRecentEntry& event) {
        return event.isPlaceholder() || event.id != group().id;
    });
    showEntries(events_.size());
}

void ActivityTab::drawEntry(size_t entry, const Group& view) const {
    const GroupRecentEntry& event = events_[entry];
    Person sender = event.person();
    // Only the part before the first space is shown, so "Anna Maria" becomes "Anna". Without a
    // space, find() gives npos and the whole name stays. The sender is a copy, so the event keeps
    // its full name.
    sender.first = sender.first.substr(0, sender.first.find(' '));

    PersonRow row(view, rowSize_);
    row.addAvatar(pictureOf(sender), sender, 0.8, 0.45);
    switch (event.tmhandled) {
        case MailState::Invited: row.addMarker("images/indcr.png", 0.6); break;
        case MailState::Joined: row.addMarker("images/indcc.png", 0.6); break;
        case MailState::GroupNew: row.addNewVeskmailMarker(); break;
        default: row.addMarker("images/icontmold.png", 0.6);
    }
    row.addLines({.title = titleOf(sender),
                  .username = shownUsername(sender),
                  .footer = relativeTime(event.veskseconds, app_.state.serverTime, app_.state.langnr)});
}

void ActivityTab::onHeader(Gesture gesture) {
    if (gesture == Gesture::SwipeRight) app_.groups.addPartforTMG(group());
}

void ActivityTab::onEntry(Gesture gesture, size_t entry) {
    switch (gesture) {
        case Gesture::Tap: return play(events_[entry]);
        case Gesture::SwipeLeft: return askToRemove(events_[entry]);
        case Gesture::SwipeRight: return app_.groups.addPartforTMG(group());
    }
}

// Below the rows a swipe to the right leads home, whereas on the header or an entry it calls
// addPartforTMG().
void ActivityTab::belowRows(Gesture gesture) {
    if (gesture == Gesture::SwipeLeft) host_.show(Tab::Participants);
    if (gesture == Gesture::SwipeRight) swipeTo(app_, scene::veskopen, gesture);
}

void ActivityTab::play(const GroupRecentEntry& event) {
    const bool isVeskmail =
        event.tmhandled == MailState::GroupNew || event.tmhandled == MailState::GroupPlayed;
    // Invitations and joins have nothing to play. A veskmail that was played before passes, so it
    // can be played again.
    if (!isVeskmail || event.tmname == kNone) return;
    // The state is changed before the handoff, so the event no longer carries the marker for new
    // veskmails when the tab is next built.
    app_.recentLists.setActivityState(event, MailState::GroupPlayed);
    app_.handoffs.play(event.person(), event.tmname, Handoffs::ReturnTo::Group);
}

void ActivityTab::askToRemove(const GroupRecentEntry& event) {
    // The event is copied because the list may be rebuilt before the user answers. The guard is
    // the visit's, so the answer still counts after such a rebuild.
    app_.alerts.confirm(
        text::tTRemove, app_.tr(text::tMRemove, event.firstname), text::tBYesRemove,
        host_.visit.guard([this, event] {
            app_.recentLists.removeActivity([&](const GroupRecentEntry& other) { return other == event; });
            host_.show(Tab::Activity);
        }));
}

}  // namespace quimbly::social
