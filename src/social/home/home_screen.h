#pragma once

#include "core/screen.h"
#include "engine/widgets/list_view.h"
#include "social/home/row_actions.h"

namespace quimbly::social {

/// The screen between vesks: the recent list, the way to every other screen, and the poll through which the
/// service layer's results arrive.
class HomeScreen : public Screen {
public:
    HomeScreen(Context& app, Group view);

    void enter() override;
    void enterFrame() override;

private:
    void addTitle();
    void addMenu();
    void reloadList();
    void handle(const RowEvent& event);
    void handle(AppEvent event);
    void pollGroupCreation();
    void pollSignIn();

    Group backdrop_ = view_.addGroup();
    ListView list_;
    /// What the list's rows show.
    std::vector<RecentEntry> rows_;
    RowActions actions_;
    /// Up until somebody is signed in.
    Group overlay_;
    int framesWithoutSignIn_ = 0;
    bool networkTested_ = false;
};

}  // namespace quimbly::social
