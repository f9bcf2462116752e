/*
 * Keeps the contacts and fills two lists for the screens: the friend list, which joins the
 * contacts with the social network's friends, and the search results. A change edits the loaded
 * contacts in place and then saves them. Both fetches share one lifetime, so that starting either
 * drops the other, and they set resultdone only after their list is filled.
 */
#include "core/fbhandling/contacts.h"

#include <ranges>

#include "core/context.h"
#include "core/records/record_json.h"
#include "engine/util/json.h"

namespace quimbly {
namespace {

/// The social network lets nobody have more friends than this.
constexpr size_t kMostFriends = 5000;
/// A search hands back one page of people.
constexpr size_t kMostHits = 100;

// The predicate holds a reference, so the person must outlive it. One id in common is enough for a
// match.
auto matching(const Person& person) {
    return [&person](const ContactEntry& row) {
        return sameId(row.id, person.id) || sameId(row.fbid, person.fbid);
    };
}

ContactEntry friendEntry(const Json& row) {
    ContactEntry entry = ContactEntry::of({.id = boundedId(member(row, "objectId"), kLongestText, kNoId),
                                           .fbid = boundedId(member(row, "fbid"), kLongestText, kNoId),
                                           .first = boundedText(member(row, "first_name"), kLongestText),
                                           .full = boundedText(member(row, "name"), kLongestText)},
                                          Relation::Friend);
    entry.last_name = boundedText(member(row, "last_name"), kLongestText);
    entry.installed = member(row, "installed") != false;
    return entry;
}

/// The list goes to the cloud as the network gave it, but no longer than any friend list can be.
Json firstFriends(const Json& data) {
    const auto& all = elements(data);
    if (all.size() <= kMostFriends) return data;
    // Of 5200 friends, the first 5000 go, in the order given.
    return Json(Json::array_t(all.begin(), all.begin() + kMostFriends));
}

}  // namespace

// The pointer leads into the list, so it holds only until the list changes.
const ContactEntry* Contacts::isFav(const std::vector<ContactEntry>& list, const Person& person) {
    const auto found = std::ranges::find_if(list, matching(person));
    return found == list.end() ? nullptr : &*found;
}

void Contacts::addFav(const ContactEntry& contact) {
    auto& contacts = app_.loadsave.loadContacts();
    if (isFav(contacts, contact.person())) return;
    contacts.push_back(contact);
    app_.loadsave.saveContacts();
}

void Contacts::accept(Person person) {
    // The tag is stored first, since the login type is derived from it and the search below
    // compares it.
    person.fbid = person.tag();
    person.ltype = loginTypeOf(person.fbid);
    auto& contacts = app_.loadsave.loadContacts();
    if (const auto known = std::ranges::find_if(contacts, matching(person)); known != contacts.end()) {
        // A known row keeps its names and ids; only the relation changes.
        known->favind = Relation::Contact;
    } else {
        contacts.push_back(ContactEntry::of(person, Relation::Contact));
    }
    app_.loadsave.saveContacts();
}

bool Contacts::confirm(Person person) {
    person.fbid = person.tag();
    auto& contacts = app_.loadsave.loadContacts();
    const auto asked = std::ranges::find_if(contacts, matching(person));
    // A second confirmation also ends here, as the first has made the row a Contact.
    if (asked == contacts.end() || asked->favind != Relation::Requested) return false;
    asked->favind = Relation::Contact;
    app_.loadsave.saveContacts();
    return true;
}

void Contacts::removeFav(const Person& person) {
    if (std::erase_if(app_.loadsave.loadContacts(), matching(person)) > 0) app_.loadsave.saveContacts();
}

void Contacts::doGetFriends() {
    // Comes before the branch for email users, so that a fetch still under way cannot replace the
    // list built there.
    abandonFetch();
    if (app_.state.uSet.myLType == LoginType::Email) return buildFriendList({});

    // Both guards are needed: one drops the reply after a logout, the other once a newer fetch has
    // begun.
    const auto wanted = [this](auto handler) { return app_.user.guard(fetch_.guard(std::move(handler))); };
    const auto build = wanted([this](const CloudReply& reply) {
        std::vector<ContactEntry> friends;
        for (const Json& row : elements(reply.result()) | std::views::take(kMostFriends))
            friends.push_back(friendEntry(row));
        buildFriendList(std::move(friends));
    });
    app_.social.request(
        "me/friends", "id,name,installed,first_name,last_name", wanted([this, build](const Json& reply) {
            app_.state.me.fb_request_error = reply.is_null();
            // Without an answer the list is still built, from the contacts alone, so that a screen
            // waiting for resultdone gets it.
            if (reply.is_null()) return buildFriendList({});
            app_.cloud.run("getuserids", {{"fblist", firstFriends(member(reply, "data"))}}, build);
        }));
}

void Contacts::buildFriendList(std::vector<ContactEntry> friends) {
    auto& contacts = app_.loadsave.loadContacts();
    // The placeholder rows keep their place at the front. The list must hold at least that many
    // rows, or the range would start past its end.
    std::ranges::stable_sort(contacts.begin() + ContactEntry::kPlaceholders, contacts.end(), {},
                             &ContactEntry::name);
    // Somebody who is both contact and friend appears once, by the contact's row: contacts Ann and
    // Bob with friends Bob and Cas give Ann, Bob, Cas.
    std::erase_if(friends, [&](const ContactEntry& row) { return isFav(contacts, row.person()) != nullptr; });
    std::ranges::stable_sort(friends, {}, &ContactEntry::name);

    auto& fbfriends = app_.state.people.fbfriends;
    fbfriends = contacts;
    fbfriends.insert(fbfriends.end(), friends.begin(), friends.end());
    for (const ContactEntry& row : fbfriends) app_.filehandling.getFilepath(row.person());
    app_.state.progress.resultdone = true;
}

void Contacts::doInitContacts() {
    State& state = app_.state;
    // Returns before anything is cleared, so the present list and flags stay as they are.
    if (state.incoming.incomingveskready) return;
    state.people.fbfriends.clear();
    state.progress.resultdone = false;
    state.progress.resultexec = true;
    // Building the list of friends fetches their pictures on the way.
    if (state.me.ltype == LoginType::Social) return doGetFriends();
    app_.loadsave.loadContacts();
    app_.filehandling.setContactFiles();
}

void Contacts::doSearch(const std::string& searchvalue) {
    abandonFetch();
    app_.state.people.searchresults.clear();
    app_.cloud.run("getpersonsc", {{"qStr", searchvalue}}, fetch_.guard([this](const CloudReply& reply) {
        const auto finish = [this] { app_.state.progress.resultdone = true; };
        // A failed search ends with the list emptied above, not with earlier hits.
        if (!reply.ok()) return finish();

        auto& results = app_.state.people.searchresults;
        results.assign(ContactEntry::kPlaceholders, ContactEntry::invitation());
        for (const CloudUser& user : listFromJson<CloudUser>(reply.result(), kMostHits))
            results.push_back(searchResult(user));
        // A moment for the pictures to arrive.
        app_.user.after(300ms, fetch_.guard(finish));
    }));
}

ContactEntry Contacts::searchResult(const CloudUser& user) {
    const bool social = user.uLType == LoginType::Social;
    ContactEntry entry{.id = user.objectId,
                       .fbid = social ? user.uFbId : kNoId,
                       .name = user.uFullName,
                       .first_name = user.uFirstName,
                       .last_name = user.uLastName,
                       .ltype = user.uLType,
                       .username = user.username,
                       .indst = user.uST};
    if (social || user.hasPhoto()) entry.imagefile = app_.filehandling.getFilepath(entry.person()).name;
    // The relation comes from the friend list as last built; somebody who is not in it keeps the
    // entry's default.
    if (const ContactEntry* known = isFav(app_.state.people.fbfriends, entry.person()))
        entry.favind = known->favind;
    return entry;
}

}  // namespace quimbly
