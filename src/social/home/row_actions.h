#pragma once

#include "core/context.h"
#include "engine/widgets/list_view.h"

namespace quimbly::social {

/// What a tap or a swipe does to each kind of entry of the recent list. A question that is answered after
/// the screen has been left does nothing.
class RowActions {
public:
    RowActions(Context& app, const Lifetime& visit, Callback reloadList)
        : app_(app), visit_(visit), reloadList_(std::move(reloadList)) {}

    /// The entry is a copy, since the action may reload the list that it came from.
    void handle(RowEvent::Kind gesture, RecentEntry entry);

private:
    void tapped(const RecentEntry& entry);
    void tappedPerson(const RecentEntry& entry);
    void askToRemove(const RecentEntry& entry);
    void recordVeskmail(const RecentEntry& entry);

    void play(const RecentEntry& entry);
    void openGroup(const RecentEntry& entry);
    void joinGroup(const RecentEntry& entry);
    void leaveGroup(const RecentEntry& entry);
    void acceptContact(const RecentEntry& entry);
    void remove(const RecentEntry& entry);

    /// `action` on `entry`, for as long as the visit lasts.
    Callback later(void (RowActions::*action)(const RecentEntry&), const RecentEntry& entry);

    Context& app_;
    const Lifetime& visit_;
    Callback reloadList_;
};

}  // namespace quimbly::social
