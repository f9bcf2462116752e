#pragma once

#include "social/groups/group_tab.h"

namespace quimbly::social {

/// The members, and after them those who have been invited.
class ParticipantsTab : public GroupTab {
public:
    explicit ParticipantsTab(const Host& host) : GroupTab(host, text::tMTGListP, 60) {}

    void build(const Scope& shown) override;

private:
    void drawEntry(size_t entry, const Group& view) const override;
    void onHeader(Gesture gesture) override;
    void onEntry(Gesture gesture, size_t entry) override;
    void belowRows(Gesture gesture) override;

    struct Participant {
        GroupMember who;
        bool joined;

        friend bool operator==(const Participant&, const Participant&) = default;
    };

    std::vector<Participant> knownParticipants() const;
    void show(std::vector<Participant> participants);

    std::vector<Participant> participants_;
};

}  // namespace quimbly::social
