#pragma once

#include "core/records/people.h"
#include "engine/util/time.h"

namespace quimbly {

/// One recorded element of a veskmail.
struct MailEvent {
    std::string mid = kNone;
    std::string mx = "0";
    std::string my = "0";
    std::string maction = kNone;
    std::string mlastmove = "0";
    /// In milliseconds; only the differences between events mean anything.
    int64_t mtime = 0;

    friend bool operator==(const MailEvent&, const MailEvent&) = default;
};

/// An entry of the home screen's list. For a group, the ids and names are the group's and `username` is the
/// name of the member who caused the entry.
struct RecentEntry {
    std::string userid = kNoId;
    std::string userfbid = kNoId;
    std::string firstname;
    std::string fullname;
    EntryType entrytype = EntryType::Held;
    std::string veskdate;
    UnixTime veskseconds = 0;
    MailState tmhandled = MailState::None;
    /// The documents file of its veskmail.
    std::string tmname = kNone;
    std::string username = kNone;
    LoginType ltype = LoginType::Social;

    static RecentEntry of(const Person& person, EntryType type, UnixTime seconds,
                          MailState mail = MailState::None) {
        return {person.id, person.fbid, person.first, person.full,     type,        {},
                seconds,   mail,        kNone,        person.username, person.ltype};
    }

    Person person() const { return {userid, userfbid, firstname, fullname, username, ltype}; }
    /// The default row of a new list, which is never shown.
    bool isPlaceholder() const { return userid == kNoId; }

    friend bool operator==(const RecentEntry&, const RecentEntry&) = default;
};

/// An entry of a group's activity; what it inherits describes the member who caused it.
struct GroupRecentEntry : RecentEntry {
    std::string id = kNoId;
    std::string name = kNone;

    friend bool operator==(const GroupRecentEntry&, const GroupRecentEntry&) = default;
};

/// The cloud row that is written for every push, and that the receiver fetches later.
struct RecentVesk {
    static constexpr const char* kContactRequest = "#CR#";
    static constexpr const char* kContactConfirmed = "#CC#";
    /// Stands between a group's id and its name in `message`.
    static constexpr const char* kGroupSeparator = "###";

    std::string userObjId, fbUser;
    std::string fromObjId = kNoId;
    /// From an anonymous sender, the number of the private channel.
    std::string fromUsername = kNone;
    std::string fromFbUser = kNoId;
    std::string firstName, fullName;
    std::string message;
    std::string toFirstName;
    std::string handled = "N";
    UnixTime time = 0;
    MailState tmhandled = MailState::None;
    std::vector<MailEvent> veskmail;
};

}  // namespace quimbly
