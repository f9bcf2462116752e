#pragma once

#include "core/context.h"

namespace quimbly::social {

/// The questions that a tap on a person raises, and what their answers do while the visit lasts.
class ContactActions {
public:
    ContactActions(Context& app, const Scope& visit, Callback showContacts)
        : app_(app), visit_(visit), showContacts_(std::move(showContacts)) {}

    void tapped(const ContactEntry& contact, bool onMarker);
    void tappedInSecret(const ContactEntry& contact);

private:
    void askToRequest(const ContactEntry& contact);
    void askToRequestAgain(const ContactEntry& contact);
    void askAboutFavourite(const ContactEntry& contact);
    void askToVesk(const ContactEntry& contact, Handoffs::Sender sender);

    void request(const ContactEntry& contact);
    void add(ContactEntry contact, Relation favind);
    void remove(const ContactEntry& contact);

    Context& app_;
    const Scope& visit_;
    Callback showContacts_;
};

}  // namespace quimbly::social
