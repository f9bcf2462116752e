#include "social/home/home_screen.h"

#include "core/widgets/bottom_bar.h"
#include "core/widgets/connecting_cover.h"
#include "social/home/recent_row.h"
#include "social/widgets/list_parts.h"
#include "social/widgets/pull_to_refresh.h"

namespace quimbly::social {
namespace {

constexpr int kFramesBetweenSignIns = 100;

}  // namespace

HomeScreen::HomeScreen(Context& app, Group view)
    : Screen(app, std::move(view), scene::veskopen),
      list_(app.engine, view_, {.box = {0, Dim::menuHeight, dim_.xB, dim_.mY}, .physics = kListPhysics}),
      actions_(app, visit_, [this] { reloadList(); }) {
    state_.progress.resultexec = false;
    state_.progress.resultdone = true;
    app_.handoffs.forgetLastVesk();
    app_.recentLists.fileEndedVesk();

    addBackdrop(backdrop_, dim_);
    addTitle();
    addMenu();
    list_.onRender = [this](size_t row, const Group& rowView) { drawRecentRow(app_, rowView, rows_[row]); };
    list_.onRowEvent = [this](const RowEvent& event) { handle(event); };
    onPullToRefresh(list_, [this] { state_.recent.getRecentPush = state_.recent.systemresumeviable = true; });
    app_.engine.appEvents.listen(visit_, [this](AppEvent event) { handle(event); });

    app_.getServerTime();
    if (!state_.me.logged_in || state_.me.do_install_update) {
        overlay_ = addConnectingCover(view_, dim_, "images/indconnect.png");
    }
}

void HomeScreen::addTitle() {
    view_.addText("QUIMBLY", {dim_.xB / 2, Dim::menuHeight / 2},
                  {.size = dim_.xB / 20, .colour = kGreen, .font = Font::Medium});
    view_.addRect({0, Dim::menuHeight - 1, dim_.xB, Dim::menuHeight}, {.fill = kGreen});
}

void HomeScreen::addMenu() {
    const auto slideTo = [this](std::string_view name) {
        return [this, name] { app_.gotoScene(name, Effect::SlideLeft, 200ms); };
    };
    BottomBar(app_, view_,
              {{"images/contacts.png", slideTo(scene::veskfbfriends)},
               {"images/finger.png", [this] { app_.handoffs.playAlone(); }},
               {"images/icontbfavs.png", slideTo(scene::vesktbfavs)},
               {"images/profile.png", slideTo(scene::veskprofile)}});
}

void HomeScreen::enter() {
    if (state_.music.newTBDownloaded) app_.filehandling.clearTBFiles();
    if (state_.groups.tgCreateNew && !state_.groups.tgDoneCreating) {
        app_.groups.CreateGroup();
    } else {
        reloadList();
    }
    if (state_.incoming.newvesk) app_.handoffs.joinIncoming();
    state_.recent.systemresumeviable = state_.recent.getRecentPush = true;
}

void HomeScreen::enterFrame() {
    if (state_.me.logged_in && std::exchange(state_.recent.getRecentPush, false)) app_.missed.getRecentPush();
    pollGroupCreation();
    app_.status.showPending();
    // Not under a finger: the very click that gives a window the focus also starts a fetch.
    if (!list_.isPressed() && std::exchange(state_.recent.doReload, false)) reloadList();
    app_.pushTags.registerIfDue();

    if (overlay_) pollSignIn();
    if (!joinIncomingVesk() && !overlay_) offerHelpOnce();
}

void HomeScreen::pollGroupCreation() {
    GroupState& groups = state_.groups;
    if (!groups.tgCreateNew) return;
    // For as long as it takes, this goes before what the fetch of missed vesks has to say.
    state_.progress.doStatus = groups.tgDoneCreating ? StatusCode::DEL : StatusCode::TGNW;
    if (!groups.tgDoneCreating) return;

    groups.tgCreateNew = false;
    groups.tgCreated ? app_.recentLists.fileCreatedGroup() : app_.alerts.tellError();
}

void HomeScreen::pollSignIn() {
    if (state_.me.logged_in) {
        state_.incoming.waitingvesk = false;
        app_.filehandling.fetchOwnPicture();
        overlay_.remove();
    } else if (state_.me.fb_request_error && ++framesWithoutSignIn_ > kFramesBetweenSignIns) {
        framesWithoutSignIn_ = 0;
        app_.signIn.doParseInit();
        visit_.after(300ms, [this] { app_.signIn.doFacebookLogin(); });
    }
}

void HomeScreen::reloadList() {
    app_.getServerTime();
    std::vector<RecentEntry> entries = app_.loadsave.loadVeskes();
    std::erase_if(entries, std::mem_fn(&RecentEntry::isPlaceholder));
    // With nothing new the list stays where the user has scrolled it.
    if (entries == rows_) return list_.redraw();

    rows_ = std::move(entries);
    list_.deleteAllRows();
    for (size_t row = 0; row < rows_.size(); ++row) list_.insertRow(Dim::rH);
}

void HomeScreen::handle(const RowEvent& event) {
    if (event.row) return actions_.handle(event.kind, rows_[*event.row]);
    if (event.kind == RowEvent::Kind::SwipeLeft) swipeTo(app_, scene::vesktbfavs, event.kind);
    if (event.kind == RowEvent::Kind::SwipeRight) swipeTo(app_, scene::veskfbfriends, event.kind);
}

void HomeScreen::handle(AppEvent event) {
    if (!std::exchange(networkTested_, true)) app_.testnetwork.testNetwork();
    if (event == AppEvent::Suspend) {
        networkTested_ = false;
        state_.recent.systemresumeviable = true;
    } else if (!state_.incoming.activeveskalert && state_.recent.systemresumeviable) {
        app_.getServerTime(app_.user.guard([&recent = state_.recent](bool) { recent.getRecentPush = true; }));
    }
}

}  // namespace quimbly::social
