/*
 * Brings together a contact list, a bottom bar, a group name dialog and a set of contact actions
 * on one view. Entering the screen shows the contacts, and polling hands the list's pending status
 * to the status display.
 */
#pragma once

#include "core/screen.h"
#include "core/widgets/bottom_bar.h"
#include "social/contacts/contact_actions.h"
#include "social/contacts/contact_list.h"
#include "social/contacts/contact_row.h"
#include "social/contacts/group_name_dialog.h"
#include "social/widgets/selection.h"

namespace quimbly::social {

/// Where the user picks whom to vesk: one person, openly or in secret, or several, who can become a group.
class ContactsScreen : public Screen {
public:
    ContactsScreen(Context& app, Group view);

    void enter() override { list_.showContacts(); }

private:
    void poll() override { app_.status.showPending(list_.pendingStatus()); }
    void leave() override;

    std::vector<BottomBar::Button> buttons();
    void toggleSecret();
    void toggleSelecting();
    void setMode(TapMode mode);
    void highlight(size_t button, std::optional<Colour> colour);

    void draw(size_t row, const Group& view);
    void handle(const RowEvent& event);
    void tappedFirstRow();
    void tappedSecondRow();
    void tappedPerson(const ContactEntry& contact, bool onMarker);

    Group backdrop_ = view_.addGroup();
    ContactList list_{app_, view_, visit_};
    // buttons() runs before the dialog, the actions, the selection and mode_ are built, so it may
    // refer to them only inside callbacks that run later.
    BottomBar bar_{app_, view_, buttons()};
    GroupNameDialog dialog_{app_, view_, visit_};
    // The callback needs list_, which is declared earlier and so is built before the actions and
    // destroyed after them.
    ContactActions actions_{app_, visit_, [this] { list_.showContacts(); }};
    Selection selection_{state_};
    TapMode mode_ = TapMode::Plain;
};

}  // namespace quimbly::social
