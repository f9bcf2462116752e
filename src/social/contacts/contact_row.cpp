/*
 * Draws single rows: a command with its icon, or a person with avatar, at most one marker and two
 * texts. For a person, pictureOf chooses the image and markOf the sign of the relation, while
 * asShown supplies the shortened names.
 */
#include "social/contacts/contact_row.h"

#include "core/names.h"
#include "social/contacts/contact_list.h"
#include "social/widgets/person_row.h"
#include "social/widgets/selection.h"

namespace quimbly::social {
namespace {

// Taken from the list, so that what is drawn is as high as the row inserted for it.
constexpr double kUnit = ContactList::kRowHeight;

/// Fetches a cached picture that is missing, now that its row is in view.
std::optional<File> pictureOf(Context& app, const ContactEntry& contact) {
    const bool social = contact.ltype == LoginType::Social;
    const bool named = !contact.imagefile.empty() && contact.imagefile != kNone;
    // A social contact passes without a file name; the others need one that is neither empty nor
    // kNone.
    if (contact.imagepath == ImagePath::None || (!social && !named)) return std::nullopt;
    if (contact.imagepath == ImagePath::Caches) return app.filehandling.getFilepath(contact.person());
    return File(Folder::Resources, social ? contact.imagefile : pictureName(contact.person()));
}

const char* markOf(Relation favind) {
    switch (favind) {
        case Relation::Contact: return "images/fy.png";
        case Relation::Requested: return "images/fr.png";
        case Relation::Friend: return "images/fn.png";
        default: return nullptr;
    }
}

}  // namespace

// Works on its own copy, so the list's entry keeps its full name.
ContactEntry asShown(ContactEntry contact) {
    contact.name = cutAfterCharacters(contact.name, 27);
    if (contact.first_name.empty()) contact.first_name = kNone;
    if (contact.last_name.empty()) contact.last_name = kNone;
    return contact;
}

void drawCommandRow(const Context& app, const Group& view, const File& icon, const Phrase& label) {
    const PersonRow row(view, {app.dim.xB, kUnit});
    row.addAvatar(icon, {}, 0.9, 0.45);
    row.addParagraph(app.tr(label), kGreen);
}

void drawContactRow(Context& app, const Group& view, const ContactEntry& contact, TapMode mode) {
    PersonRow row(view, {app.dim.xB, kUnit});
    const ContactEntry shown = asShown(contact);
    row.addAvatar(pictureOf(app, contact), {.first = shown.first_name, .full = contact.name}, 1, 0.45);
    // The first case that fits takes the marker's place: the tick while selecting, then the
    // relation's mark. The secret sign is thus left to people without a mark who have consented.
    if (mode == TapMode::Selecting) {
        row.addMarker(Selection(app.state).tickFor(contact), 0.8);
    } else if (const char* mark = markOf(contact.favind)) {
        row.addMarker(mark, 0.8);
    } else if (mode == TapMode::Secret && contact.indst == Consent::Yes) {
        row.addMarker("images/iconston.png", 0.4).setAlpha(0.6);
    }
    row.addLines({.title = shown.name, .username = shownUsername(contact.person())});
}

}  // namespace quimbly::social
