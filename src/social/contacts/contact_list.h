#pragma once

#include "core/context.h"
#include "engine/widgets/list_view.h"
#include "social/widgets/search_field.h"

namespace quimbly::social {

/// The rows of the contacts screen and how they get there: the user's contacts and friends, or the people
/// whom a search has found. While one load is under way, no other starts.
class ContactList {
public:
    static constexpr double kRowHeight = 50;
    static double fieldHeight(const State& state) { return (state.ios ? 0.6 : 0.8) * kRowHeight; }

    enum class Mode { Contacts, Results, EnteringSearch };

    ContactList(Context& app, const Group& parent, const Scope& visit);

    /// Each of these two closes the search field and returns to the contacts. A refresh also asks again for
    /// the pictures that are missing.
    void showContacts();
    void refresh();
    void openSearch();

    Mode mode() const { return mode_; }
    /// What the status strip is to say next.
    PendingStatus& pendingStatus() { return status_; }
    bool loading() const { return app_.state.progress.resultexec; }
    const std::string& searchvalue() const { return searchvalue_; }
    /// The first two rows are placeholders.
    const ContactEntry& operator[](size_t row) const { return showlist_[row]; }

    ListView view;

private:
    void search(const std::string& query);
    /// Returns whether the load may go ahead.
    bool beginLoad(Mode mode);
    void whenDelivered(Callback next);
    void fill();

    Context& app_;
    const Scope& visit_;
    SearchField field_;
    Mode mode_ = Mode::Contacts;
    std::string searchvalue_;
    std::vector<ContactEntry> showlist_;
    PendingStatus status_;
};

}  // namespace quimbly::social
