/*
 * Shows one of three tabs in a single list. The list's callbacks ask current() at each event, so
 * changing tabs needs no rewiring: show() recolours the bar and sets tab_, and rebuild() has the
 * tab fill the list. Stored activity shows from construction on, and entering then asks for the
 * groups and for what was missed.
 */
#include "social/groups/group_screen.h"

#include "social/widgets/list_parts.h"
#include "social/widgets/pull_to_refresh.h"

namespace quimbly::social {
namespace {

/// The first button leads back.
size_t buttonOf(Tab tab) {
    // This holds as long as the values of Tab run in the order in which buttons() lists them.
    return 1 + static_cast<size_t>(tab);
}

}  // namespace

GroupScreen::GroupScreen(Context& app, Group view)
    : Screen(app, std::move(view), scene::veskgroups),
      list_(app.engine, view_, {.box = dim_.contentArea(), .physics = kListPhysics}) {
    app_.handoffs.forgetLastVesk();
    app_.recentLists.fileEndedVesk();

    addBackdrop(backdrop_, dim_);
    list_.onRender = [this](size_t row, const Group& rowView) { current().draw(row, rowView); };
    list_.onRowEvent = [this](const RowEvent& event) { current().handle(event); };
    onPullToRefresh(list_, [this] { refresh(); });
    // What is stored shows at once, however long the server takes to say what is new.
    show(Tab::Activity);
}

void GroupScreen::enter() {
    // Nobody is told when a member leaves, and a veskmail to the group must not go to them.
    app_.groups.doGetGroups(state_.groups.tguGroups);
    fetchMissed();
}

void GroupScreen::poll() {
    // The exchange clears the flag, so one request reloads once. It brings the activity to the
    // front even if another tab is open.
    if (std::exchange(state_.recent.doReload, false)) show(Tab::Activity);
    app_.status.showPending();
}

void GroupScreen::leave() {
    // The progress is shared with other screens, and a lock or status left in it would follow the
    // user there.
    state_.progress = {.resultdone = true};
}

std::vector<BottomBar::Button> GroupScreen::buttons() {
    return {{"images/back.png", [this] { app_.gotoScene(scene::veskopen, Effect::SlideRight, 200ms); }},
            {"images/icontgact.png", [this] { show(Tab::Activity); }},
            {"images/icontgwho.png", [this] { show(Tab::Participants); }},
            {"images/icontgaddc.png", [this] { show(Tab::Contacts); }}};
}

GroupTab& GroupScreen::current() {
    if (tab_ == Tab::Participants) return participants_;
    if (tab_ == Tab::Contacts) return contacts_;
    return activity_;
}

void GroupScreen::show(Tab tab) {
    if (tab == Tab::Contacts) Selection(state_).clear();
    // The old button is reset while tab_ still names it; after the assignment it would stay
    // orange.
    bar_.setColour(buttonOf(tab_), kGreen);
    tab_ = tab;
    bar_.setColour(buttonOf(tab_), kOrange);
    rebuild();
}

void GroupScreen::rebuild() {
    // Renewing comes before building, so work tied to the former contents is cut off before the
    // new ones start theirs.
    shown_.renew();
    current().build(shown_);
}

void GroupScreen::refresh() {
    // Calling rebuild() instead of show() keeps the contacts picked so far, since show() clears
    // the selection.
    if (tab_ != Tab::Activity) return rebuild();
    fetchMissed();
    // The rebuild comes after a fixed delay and does not wait for the answer to the fetch.
    visit_.after(100ms, [this] { rebuild(); });
}

void GroupScreen::fetchMissed() {
    state_.recent.systemresumeviable = true;
    app_.missed.getRecentPush();
}

}  // namespace quimbly::social
