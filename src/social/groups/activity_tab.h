/*
 * Declares a tab that keeps its events in a vector filled by build(), which the drawing and
 * gesture overrides then read by entry number.
 */
#pragma once

#include "social/groups/group_tab.h"

namespace quimbly::social {

/// The group's veskmails, invitations and joins, newest first.
class ActivityTab : public GroupTab {
public:
    explicit ActivityTab(const Host& host) : GroupTab(host, text::tMTGListA, Dim::baseHeight) {}

    // The scope goes unused, as the stored events are read at once.
    void build(const Scope& shown) override;

private:
    void drawEntry(size_t entry, const Group& view) const override;
    void onHeader(Gesture gesture) override;
    void onEntry(Gesture gesture, size_t entry) override;
    void belowRows(Gesture gesture) override;

    void play(const GroupRecentEntry& event);
    void askToRemove(const GroupRecentEntry& event);

    // Entry numbers index this, so its size and order may change only along with the rows.
    std::vector<GroupRecentEntry> events_;
};

}  // namespace quimbly::social
