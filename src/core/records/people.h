#pragma once

#include <string>
#include <vector>

#include "core/records/codes.h"

namespace quimbly {

/// Ids that stand for no real account, and the text for a name or file that is not known.
inline constexpr const char* kNoId = "0";
inline constexpr const char* kAppId = "1";
inline constexpr const char* kAnonymousFbId = "2";
inline constexpr const char* kAnonymousId = "B";
inline constexpr const char* kNone = "-";

inline bool isId(std::string_view id) {
    return !id.empty() && id != kNoId;
}
/// An id that is missing matches nothing.
inline bool sameId(std::string_view a, std::string_view b) {
    return isId(a) && a == b;
}
/// Social ids read as numbers; the cloud's object ids never do.
bool isFbId(std::string_view id);
LoginType loginTypeOf(std::string_view fbid);
/// What follows the first name and one blank.
std::string lastNameOf(std::string_view first, std::string_view full);

/// Somebody to vesk with, from whichever list they came.
struct Person {
    std::string id = kNoId;
    /// The social id; for a user-name account its object id, or none.
    std::string fbid = kNoId;
    std::string first = kNone;
    std::string full = kNone;
    std::string username = kNone;
    LoginType ltype = LoginType::Social;

    /// The id to which pushes are addressed.
    const std::string& tag() const { return isId(fbid) ? fbid : id; }
    bool is(const Person& other) const { return sameId(id, other.id) || sameId(fbid, other.fbid); }
    bool isAnonymous() const { return id == kAnonymousId || fbid == kAnonymousFbId; }
    bool isApp() const { return fbid == kAppId; }
};

struct ContactEntry {
    std::string id = kNoId;
    std::string fbid = kNoId;
    bool installed = true;
    std::string name;
    std::string first_name;
    std::string last_name;
    std::string imagefile = kNone;
    ImagePath imagepath = ImagePath::Caches;
    Gender gender = Gender::Unknown;
    int age = 0;
    LoginType ltype = LoginType::Email;
    bool allowed = true;
    Relation favind = Relation::Stranger;
    std::string username = kNone;
    Consent indst = Consent::No;

    /// The placeholder that stands twice at the top of every list of contacts.
    static ContactEntry invitation();
    static constexpr size_t kPlaceholders = 2;
    /// For somebody who is known by more than a search, and so can be vesked anonymously.
    static ContactEntry of(const Person& person, Relation favind);

    Person person() const { return {id, fbid, first_name, name, username, ltype}; }
};

struct GroupMember {
    std::string uid = kNoId;
    std::string fbid = kNoId;
    std::string name;
    LoginType ltype = LoginType::Email;

    static GroupMember of(const Person& person) {
        return {person.id, person.fbid, person.full, person.ltype};
    }
    /// The first name is the name up to its first blank.
    Person person() const { return {uid, fbid, name.substr(0, name.find(' ')), name, kNone, ltype}; }

    friend bool operator==(const GroupMember&, const GroupMember&) = default;
};

/// A group as it is named in a push.
struct GroupRef {
    std::string id = kNoId;
    std::string name = kNone;
};

/// A row of the cloud class `Zezavezod`.
struct GroupEntry {
    std::string id;
    std::string name;
    std::string oObjId, oFbId, oFirstName, oLastName;
    LoginType oLType = LoginType::Email;
    LoginType gLType = LoginType::Group;
    std::vector<GroupMember> gUsers;
    /// Invited, and not yet joined.
    std::vector<GroupMember> gReqUsers;

    GroupRef ref() const { return {id, name}; }
};

/// The cloud's user row, as far as the app reads it.
struct CloudUser {
    std::string objectId;
    std::string username = kNone;
    std::string email = kNone;
    std::string uFirstName, uLastName, uFullName;
    std::string uPic;
    Gender uGender = Gender::Unknown;
    int uAge = 0;
    LoginType uLType = LoginType::Email;
    std::string uFbId = kNoId;
    Consent uST = Consent::No;
    std::vector<std::string> uGroups;

    bool hasPhoto() const { return !uPic.empty() && uPic != kNone; }
};

/// The name under which a person's picture is cached.
std::string pictureName(const Person& person);

}  // namespace quimbly
