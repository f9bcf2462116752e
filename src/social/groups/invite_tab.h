#pragma once

#include "social/groups/group_tab.h"
#include "social/widgets/selection.h"

namespace quimbly::social {

/// The user's contacts who are not members yet, to choose from and invite.
class InviteTab : public GroupTab {
public:
    explicit InviteTab(const Host& host) : GroupTab(host, text::tMTGListC, 60) {}

    void build(const Scope& shown) override;

private:
    void drawEntry(size_t entry, const Group& view) const override;
    void onHeader(Gesture gesture) override;
    void onEntry(Gesture gesture, size_t entry) override;
    void belowRows(Gesture gesture) override;

    void fill();
    void invite();

    std::vector<ContactEntry> candidates_;
    Selection selection_{app_.state};
};

}  // namespace quimbly::social
