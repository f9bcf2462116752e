/*
 * Keeps a list of chosen contacts without duplicates, in the order in which they were ticked.
 * Toggling and ticking share one test of identity, so the picture agrees with what the next press
 * does.
 */
#include "social/widgets/selection.h"

#include "core/names.h"

namespace quimbly::social {
namespace {

// The result refers to `contact`, so it must not outlive it.
auto matching(const ContactEntry& contact) {
    return [&contact](const ContactEntry& chosen) { return isKnownAs(contact, chosen.id, chosen.fbid); };
}

}  // namespace

bool isKnownAs(const ContactEntry& contact, std::string_view id, std::string_view fbid) {
    return (contact.ltype == LoginType::Email && contact.id == id) ||
           (contact.ltype == LoginType::Social && contact.fbid == fbid);
}

void Selection::toggle(const ContactEntry& contact) {
    // An erase count of zero means that the contact was not chosen yet.
    if (std::erase_if(tmgList_, matching(contact)) == 0) tmgList_.push_back(contact);
}

const char* Selection::tickFor(const ContactEntry& contact) const {
    return std::ranges::any_of(tmgList_, matching(contact)) ? "images/icontmgrowon.png"
                                                            : "images/icontmgrowoff.png";
}

std::string Selection::names() const {
    std::string lines;
    // The break comes before each name, so an empty choice gives an empty text.
    for (const ContactEntry& chosen : tmgList_) lines += "\n" + shownName(chosen.name);
    return lines;
}

}  // namespace quimbly::social
