#pragma once

#include "core/records/people.h"
#include "engine/util/lifetime.h"

namespace quimbly {

struct Context;

/// The user's contacts, their social friends, and the search for other users. The fetches leave their lists
/// in `state` and then set `resultdone`.
class Contacts {
public:
    explicit Contacts(Context& app) : app_(app) {}

    /// The row of `list` that has the person's object id or social id.
    static const ContactEntry* isFav(const std::vector<ContactEntry>& list, const Person& person);

    // Each of these changes the contacts file at once.
    /// Does nothing for somebody who is among the contacts already.
    void addFav(const ContactEntry& contact);
    /// Makes the person a contact, whether or not they were listed: the user has accepted their request.
    void accept(Person person);
    /// Makes a person whom the user asked a contact. Returns false, and changes nothing, for anybody else:
    /// a confirmation is only worth something as the answer to a request.
    bool confirm(Person person);
    void removeFav(const Person& person);

    /// Rebuilds `fbfriends`.
    void doGetFriends();
    /// Fetches the contacts' pictures again after the cache was cleared.
    void doInitContacts();
    /// Fills `searchresults`.
    void doSearch(const std::string& searchvalue);
    /// Drops the fetch under way, so that its `resultdone` cannot be taken for that of a later one. A new
    /// fetch does the same.
    void abandonFetch() { fetch_.renew(); }

private:
    void buildFriendList(std::vector<ContactEntry> friends);
    ContactEntry searchResult(const CloudUser& user);

    Context& app_;
    Lifetime fetch_;
};

}  // namespace quimbly
