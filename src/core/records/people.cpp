/*
 * Derives names, account types and picture files for people, and builds contact entries from them.
 * `ContactEntry::of` joins these rules, so a contact's picture name and last name follow from the
 * same `Person`.
 */
#include "core/records/people.h"

#include "engine/util/strings.h"

namespace quimbly {

bool isFbId(std::string_view id) {
    return parseNumber(id).has_value();
}

LoginType loginTypeOf(std::string_view fbid) {
    return isFbId(fbid) ? LoginType::Social : LoginType::Email;
}

std::string lastNameOf(std::string_view first, std::string_view full) {
    // Goes by length alone and does not compare the names: "Ann" and "Ann Lee" skip 3 + 1
    // characters and leave "Lee".
    return std::string(full.substr(firstCharacters(full, characters(first).size() + 1).size()));
}

// The `id` stays `kNoId`, which matches nobody, but the `fbid` counts as an id, so `Person::is`
// takes two placeholders for the same person.
ContactEntry ContactEntry::invitation() {
    return {.fbid = "NOFBID",
            .name = "INVITATION",
            .first_name = "MESSAGE",
            .last_name = "INVITATION",
            .imagefile = "images/invite.png",
            .imagepath = ImagePath::Resources};
}

ContactEntry ContactEntry::of(const Person& person, Relation favind) {
    return {.id = person.id,
            .fbid = person.fbid,
            .name = person.full,
            .first_name = person.first,
            .last_name = lastNameOf(person.first, person.full),
            .imagefile = pictureName(person),
            .ltype = person.ltype,
            .favind = favind,
            .username = person.username,
            .indst = Consent::Yes};
}

std::string pictureName(const Person& person) {
    // The account type decides, not whether there is a social id: social id 1234 gives
    // `fb1234.jpg`, and any other account its own id.
    return (person.ltype == LoginType::Social ? "fb" + person.fbid : person.id) + ".jpg";
}

}  // namespace quimbly
