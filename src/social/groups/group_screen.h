#pragma once

#include "core/screen.h"
#include "core/widgets/bottom_bar.h"
#include "social/groups/activity_tab.h"
#include "social/groups/invite_tab.h"
#include "social/groups/participants_tab.h"

namespace quimbly::social {

/// The group `tgActive`, in three tabs that share one list.
class GroupScreen : public Screen {
public:
    GroupScreen(Context& app, Group view);

    void enter() override;

private:
    void poll() override;
    void leave() override;

    std::vector<BottomBar::Button> buttons();
    GroupTab& current();
    void show(Tab tab);
    void rebuild();
    void refresh();
    void fetchMissed();

    Group backdrop_ = view_.addGroup();
    ListView list_;
    BottomBar bar_{app_, view_, buttons()};
    GroupTab::Host host_{app_, visit_, list_, [this](Tab tab) { show(tab); }};
    ActivityTab activity_{host_};
    ParticipantsTab participants_{host_};
    InviteTab contacts_{host_};
    Tab tab_ = Tab::Activity;
    /// Lasts until the list is built again.
    Scope shown_{app_.engine.timers};
};

}  // namespace quimbly::social
