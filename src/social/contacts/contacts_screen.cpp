/*
 * Ties the list, the bottom bar, the selection and the questions about a person into one screen.
 * The list calls draw for its rows and handle for its events, and both go by mode_: the same row
 * searches, adds to a group or starts a vesk depending on it. Modes change through setMode, which
 * also empties the selection and redraws, so no picks carry over from one mode to the next.
 */
#include "social/contacts/contacts_screen.h"

#include "core/widgets/pulse.h"
#include "social/widgets/list_parts.h"

namespace quimbly::social {
namespace {

using namespace text;

// Positions in the list that buttons() returns, counted from 0; they have to change together with
// its order.
constexpr size_t kSecretButton = 1;
constexpr size_t kSelectButton = 2;
constexpr Colour kSecretRed = Colour::hex(0xC42C00);

}  // namespace

ContactsScreen::ContactsScreen(Context& app, Group view)
    : Screen(app, std::move(view), scene::veskfbfriends) {
    addBackdrop(backdrop_, dim_);
    list_.view.onRender = [this](size_t row, const Group& rowView) { draw(row, rowView); };
    list_.view.onRowEvent = [this](const RowEvent& event) { handle(event); };
}

void ContactsScreen::leave() {
    app_.contacts.abandonFetch();
    state_.progress = {.resultdone = true};
}

std::vector<BottomBar::Button> ContactsScreen::buttons() {
    const auto back = [this] {
        if (!list_.loading()) app_.gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
    };
    // A refresh that the list refuses would still set its mode to the contacts, and a search under
    // way would then end by showing those. Hence the test before the call.
    const auto refresh = [this] {
        if (!list_.loading()) list_.refresh();
    };
    return {{"images/back.png", back},
            {"images/iconsecret.png", [this] { toggleSecret(); }},
            {"images/icontmg.png", [this] { toggleSelecting(); }},
            {"images/refresh.png", refresh}};
}

void ContactsScreen::toggleSecret() {
    // Read before setMode overwrites it. Selecting ends here even if the question that follows is
    // declined.
    const bool wasOn = mode_ == TapMode::Secret;
    setMode(TapMode::Plain);
    if (wasOn) return;
    app_.alerts.confirm(tTSecretVesk, tMSecretVeskMode, tBOk,
                        visit_.guard([this] { setMode(TapMode::Secret); }));
}

// People are picked from the contacts, so from a search the contacts are loaded anew. While the
// contacts themselves are loading, the button only returns to the plain mode.
void ContactsScreen::toggleSelecting() {
    const bool showsContacts = list_.mode() == ContactList::Mode::Contacts;
    if (mode_ == TapMode::Selecting || (showsContacts && list_.loading())) return setMode(TapMode::Plain);
    setMode(TapMode::Selecting);
    if (!showsContacts) list_.showContacts();
}

void ContactsScreen::setMode(TapMode mode) {
    mode_ = mode;
    selection_.clear();
    highlight(kSecretButton, mode == TapMode::Secret ? std::optional(kSecretRed) : std::nullopt);
    highlight(kSelectButton, mode == TapMode::Selecting ? std::optional(kOrange) : std::nullopt);
    list_.view.redraw();
}

void ContactsScreen::highlight(size_t button, std::optional<Colour> colour) {
    bar_.setColour(button, colour.value_or(kGreen));
    const Image& icon = bar_.icon(button);
    // An earlier pulse may have left the icon half faded, so it is stopped and made opaque before
    // a new one starts.
    icon.cancelTransitions();
    icon.setAlpha(1);
    if (colour) pulse(icon, {.alpha = 0});
}

void ContactsScreen::draw(size_t row, const Group& view) {
    // The placeholders take up the first entries of the list too, so the row serves as the index
    // without an offset.
    if (row >= ContactEntry::kPlaceholders) return drawContactRow(app_, view, list_[row], mode_);
    if (mode_ == TapMode::Selecting) {
        if (row == 0) return drawCommandRow(app_, view, "images/icontgaddgr.png", tLTGClickToAdd);
        return drawCommandRow(app_, view, "images/icontmgrow.png", tLTMGClickToStart);
    }
    if (row == 1) return drawCommandRow(app_, view, "images/invite.png", tMInvite);
    drawSearchRow(view, {dim_.xB, ContactList::kRowHeight},
                  list_.mode() == ContactList::Mode::Results ? list_.searchvalue() : app_.tr(tLSearch));
}

void ContactsScreen::handle(const RowEvent& event) {
    if (event.kind == RowEvent::Kind::SwipeLeft) {
        swipeTo(app_, scene::veskopen, event.kind);
    } else if (event.kind == RowEvent::Kind::SwipeRight) {
        if (list_.mode() != ContactList::Mode::Results || list_.loading()) return;
        app_.playButtonSound();
        list_.refresh();
    } else if (event.row == 0U) {
        tappedFirstRow();
    } else if (event.row == 1U) {
        tappedSecondRow();
    } else if (event.row) {
        // An event without a row equals neither 0 nor 1 and does nothing. The marker is the last
        // 50 units on the right: with a width of 320, a tap at 270 or beyond hits it.
        tappedPerson(asShown(list_[*event.row]), event.position.x >= dim_.xB - ContactList::kRowHeight);
    }
}

void ContactsScreen::tappedFirstRow() {
    if (mode_ != TapMode::Selecting) return list_.openSearch();
    if (selection_.empty()) return;
    app_.playButtonSound();
    app_.alerts.confirm(tTTGAddQ, app_.tr(tMTGAddQ) + selection_.names(), tBOk,
                        visit_.guard([this] { dialog_.open(); }));
}

void ContactsScreen::tappedSecondRow() {
    app_.playButtonSound();
    if (mode_ != TapMode::Selecting) return app_.device.system.composeSms(app_.tr(tMInviteBody));
    // With nobody picked, the start row serves as the way out of selecting.
    selection_.empty() ? setMode(TapMode::Plain) : app_.handoffs.recordForSeveral();
}

void ContactsScreen::tappedPerson(const ContactEntry& contact, bool onMarker) {
    switch (mode_) {
        case TapMode::Plain: return actions_.tapped(contact, onMarker);
        case TapMode::Secret: return actions_.tappedInSecret(contact);
        // The toggle changes only the selection; the tick appears with the redraw.
        case TapMode::Selecting: selection_.toggle(contact); return list_.view.redraw();
    }
}

}  // namespace quimbly::social
