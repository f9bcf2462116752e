/*
 * Loads people into the rows in three steps: beginLoad claims the shared progress and empties the
 * view, a request goes to the app's contacts, and fill runs once resultdone is seen. The flag
 * resultexec is the lock: beginLoad sets it and fill frees it. The mode at the time of filling,
 * not at the start, decides which people are shown.
 */
#include "social/contacts/contact_list.h"

#include "social/widgets/list_parts.h"

namespace quimbly::social {

ContactList::ContactList(Context& app, const Group& parent, const Scope& visit)
    : view(app.engine, parent, {.box = app.dim.contentArea(), .physics = kListPhysics}),
      app_(app),
      visit_(visit),
      field_(app, parent, visit,
             {.stripHeight = kRowHeight, .fieldHeight = fieldHeight(app.state), .buttonWidth = 40},
             {.search = [this](const std::string& query) { search(query); },
              .dismissed = [this] { showContacts(); }}) {}

void ContactList::showContacts() {
    if (!beginLoad(Mode::Contacts)) return;
    app_.contacts.doGetFriends();
    whenDelivered([this] { fill(); });
}

void ContactList::refresh() {
    if (!beginLoad(Mode::Contacts)) return;
    app_.contacts.doGetFriends();
    // The pictures are asked for only after the friends have arrived.
    whenDelivered([this] {
        app_.filehandling.setFriendFiles();
        fill();
    });
}

void ContactList::openSearch() {
    mode_ = Mode::EnteringSearch;
    view.deleteAllRows();
    field_.open();
}

void ContactList::search(const std::string& query) {
    if (!beginLoad(Mode::Results)) return;
    searchvalue_ = query;
    app_.contacts.doSearch(query);
    whenDelivered([this] { fill(); });
}

bool ContactList::beginLoad(Mode mode) {
    field_.close();
    // Also when the load is refused: the one under way then ends by showing the list of this mode.
    mode_ = mode;
    if (loading()) return false;
    // resultdone has to be false before the request goes out, or the wait would end on the result
    // of the load before.
    app_.state.progress = {.resultexec = true, .resultdone = false};
    status_ = mode == Mode::Results ? StatusCode::SRCC : StatusCode::GTCL;
    view.deleteAllRows();
    return true;
}

void ContactList::whenDelivered(Callback next) {
    visit_.when([this] { return app_.state.progress.resultdone; }, 100ms, std::move(next));
}

void ContactList::fill() {
    const PeopleState& people = app_.state.people;
    // Rows are drawn from showlist_ by index, so it is replaced before the first row is inserted.
    showlist_ = mode_ == Mode::Results ? people.searchresults : people.fbfriends;
    for (size_t row = 0; row < showlist_.size(); ++row) view.insertRow(kRowHeight);
    app_.state.progress.resultexec = false;
    status_ = StatusCode::DEL;
}

}  // namespace quimbly::social
