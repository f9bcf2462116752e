/*
 * Turns a tap on a person into a question, and the answer into a request, a change of the contacts
 * or a vesk. The relation picks the question first, then whether the marker was hit. The answers
 * run through the guard of the visit and hold their own copy of the person, as the caller's
 * reference need not last until then. Changes end in add or remove, which show the contacts again
 * 100 ms later.
 */
#include "social/contacts/contact_actions.h"

namespace quimbly::social {

using namespace text;

void ContactActions::tapped(const ContactEntry& contact, bool onMarker) {
    if (contact.favind == Relation::Stranger) return askToRequest(contact);
    if (contact.favind == Relation::Requested) return askToRequestAgain(contact);
    onMarker ? askAboutFavourite(contact) : askToVesk(contact, Handoffs::Sender::Named);
}

// Only a stranger whose consent is No is turned away; with any other relation the consent is not
// looked at.
void ContactActions::tappedInSecret(const ContactEntry& contact) {
    if (contact.favind == Relation::Stranger && contact.indst == Consent::No) {
        return app_.alerts.tell(tTSecretVesk, tMSTNotAllowed);
    }
    askToVesk(contact, Handoffs::Sender::Anonymous);
}

void ContactActions::askToRequest(const ContactEntry& contact) {
    app_.alerts.confirm(tTContactRequest, app_.tr(tMSendContactRequest, contact.name), tBOk,
                        visit_.guard([this, contact] { request(contact); }));
}

// The answer counts the buttons from 1 in the order listed: 1 sends again, 3 removes, and 2, the
// cancel, does nothing.
void ContactActions::askToRequestAgain(const ContactEntry& contact) {
    app_.alerts.ask(tTContactRequest, app_.tr(tMSendContactRequestAgain, contact.name),
                    {tBContactSend, tBCancel, tBContactRemove}, visit_.guard([this, contact](int button) {
                        if (button == 1) request(contact);
                        if (button == 3) remove(contact);
                    }));
}

// Friends and contacts switch places here: a Friend is offered to be added as a Contact, a Contact
// to be removed. Other relations raise no question.
void ContactActions::askAboutFavourite(const ContactEntry& contact) {
    if (contact.favind == Relation::Friend) {
        app_.alerts.confirm(tTFav, app_.tr(tMFavAdd, contact.name), tBOk,
                            visit_.guard([this, contact] { add(contact, Relation::Contact); }));
    } else if (contact.favind == Relation::Contact) {
        app_.alerts.confirm(tTFav, app_.tr(tMFavRemove, contact.name), tBOk,
                            visit_.guard([this, contact] { remove(contact); }));
    }
}

// The sender goes along to both the live request and the recording, so a secret vesk stays
// anonymous whichever button is chosen.
void ContactActions::askToVesk(const ContactEntry& contact, Handoffs::Sender sender) {
    const bool secret = sender == Handoffs::Sender::Anonymous;
    app_.device.system.vibrate();
    app_.alerts.ask(
        secret ? tTSecretVeskQ : tTVeskQ, app_.tr(secret ? tMSecretVeskQ : tMVeskQ, contact.first_name),
        {tBVesk, tBCancel, tBVeskMail}, visit_.guard([this, partner = contact.person(), sender](int button) {
            if (button == 1) app_.handoffs.requestLive(partner, sender);
            if (button == 3) app_.handoffs.recordFor(partner, sender);
        }));
}

void ContactActions::request(const ContactEntry& contact) {
    Person receiver = contact.person();
    // Only the receiver of the push gets the id as its fbid; the entry that add stores keeps its
    // own.
    if (receiver.ltype == LoginType::Email) receiver.fbid = receiver.id;
    app_.pushSender.sendPN(
        {.type = PushType::ContactRequest, .to = receiver, .text = app_.state.me.fb_full_name});
    add(contact, Relation::Requested);
}

void ContactActions::add(ContactEntry contact, Relation favind) {
    contact.favind = favind;
    app_.contacts.addFav(contact);
    visit_.after(100ms, showContacts_);
}

void ContactActions::remove(const ContactEntry& contact) {
    app_.contacts.removeFav(contact.person());
    visit_.after(100ms, showContacts_);
}

}  // namespace quimbly::social
