/*
 * Turns records into JSON rows and back. Each record has one `fields` table that hands a visitor
 * the key and the member; `toJson` passes a visitor that calls `write`, `fromJson` one that calls
 * the `read` overload for the member's type. Lists of records inside a record go through
 * `listToJson` and `listFromJson`, and so back through the tables. Reading is lenient: a single
 * value of the wrong kind leaves the field as it was. A new record needs a table and an
 * `INSTANTIATE` line.
 */
#include "core/records/record_json.h"

#include "core/records/account.h"
#include "core/records/favourites.h"
#include "core/records/recents.h"
#include "engine/util/json.h"

namespace quimbly {
namespace {

// One table of fields for each record, used both to read and to write it.

#define FIELD(name) visit(#name, r.name)

// Ignores const, so that one table serves both the const record that `toJson` reads and the one
// that `fromJson` fills.
template <class R, class Record>
concept Is = std::same_as<std::remove_const_t<R>, Record>;

// `FIELD` makes the key from the member's name, so renaming a member here also renames its key,
// and rows stored under the old key no longer fill it.
void fields(Is<UserSettings> auto& r, auto&& visit) {
    FIELD(myId), FIELD(myFbId), FIELD(myToken), FIELD(myFirstName), FIELD(myFullName), FIELD(myLastName);
    FIELD(myLType), FIELD(myGender), FIELD(myTZ), FIELD(myAge), FIELD(myLoc), FIELD(myPic), FIELD(myPwd);
    FIELD(myUsername), FIELD(myEmail), FIELD(myST);
}

void fields(Is<LoginRecord> auto& r, auto&& visit) {
    FIELD(lId), FIELD(lFbId), FIELD(lToken), FIELD(lType), FIELD(lUsername), FIELD(lPassword);
}

void fields(Is<CloudUser> auto& r, auto&& visit) {
    FIELD(objectId), FIELD(username), FIELD(email), FIELD(uFirstName), FIELD(uLastName), FIELD(uFullName);
    FIELD(uPic), FIELD(uGender), FIELD(uAge), FIELD(uLType), FIELD(uFbId), FIELD(uST), FIELD(uGroups);
}

void fields(Is<ContactEntry> auto& r, auto&& visit) {
    FIELD(id), FIELD(fbid), FIELD(installed), FIELD(name), FIELD(first_name), FIELD(last_name),
        FIELD(imagefile);
    FIELD(imagepath), FIELD(gender), FIELD(age), FIELD(ltype), FIELD(allowed), FIELD(favind), FIELD(username);
    FIELD(indst);
}

void fields(Is<GroupMember> auto& r, auto&& visit) {
    FIELD(uid), FIELD(fbid), FIELD(name), FIELD(ltype);
}

void fields(Is<GroupEntry> auto& r, auto&& visit) {
    // The two keys that differ from their members' names, and so cannot use `FIELD`.
    visit("objectId", r.id), visit("gName", r.name);
    FIELD(oObjId), FIELD(oFbId), FIELD(oFirstName), FIELD(oLastName), FIELD(oLType), FIELD(gLType);
    FIELD(gUsers), FIELD(gReqUsers);
}

void fields(Is<MailEvent> auto& r, auto&& visit) {
    FIELD(mid), FIELD(mx), FIELD(my), FIELD(maction), FIELD(mlastmove), FIELD(mtime);
}

// Takes `RecentEntry` itself as well as what derives from it, so the inherited fields are listed
// only once.
template <class R>
requires std::derived_from<R, RecentEntry>
void fields(R& r, auto&& visit) {
    FIELD(userid), FIELD(userfbid), FIELD(firstname), FIELD(fullname), FIELD(entrytype), FIELD(veskdate);
    FIELD(veskseconds), FIELD(tmhandled), FIELD(tmname), FIELD(username), FIELD(ltype);
    // The comma keeps both fields under the condition; with a semicolon, `name` would be visited
    // for a plain `RecentEntry` too, which has none.
    if constexpr (Is<R, GroupRecentEntry>) FIELD(id), FIELD(name);
}

void fields(Is<RecentVesk> auto& r, auto&& visit) {
    FIELD(userObjId), FIELD(fbUser), FIELD(fromObjId), FIELD(fromUsername), FIELD(fromFbUser),
        FIELD(firstName);
    FIELD(fullName), FIELD(message), FIELD(toFirstName), FIELD(handled), FIELD(time), FIELD(tmhandled);
    FIELD(veskmail);
}

void fields(Is<TbFavEntry> auto& r, auto&& visit) {
    // The three optional ids are left out of the row when they are empty, and stay empty when it
    // is read back.
    FIELD(timeCreated), FIELD(id), FIELD(artist), FIELD(title), FIELD(c1id), FIELD(c2id), FIELD(c3id);
    FIELD(snipAudio), FIELD(snipPic), FIELD(duration), FIELD(fullSongRef), FIELD(purchased), FIELD(src);
}

#undef FIELD

/// The records come from services and partners too, so every text of theirs is cut at its longest.
template <class Record>
constexpr size_t kLongestField = kLongestText;
/// A snippet keeps the addresses of its music service.
template <>
constexpr size_t kLongestField<TbFavEntry> = kLongestUrl;
/// A recorded element keeps what a live message may carry, which bounds its fields as a whole.
template <>
constexpr size_t kLongestField<MailEvent> = 64 << 10;
/// The lists inside a record: the ids of a user's groups, and a group's members and invitees. No group has
/// more than the cloud allows, a thousand people in all.
constexpr size_t kMostListed = 1000;

void read(const Json& value, std::string& field, size_t longest) {
    field = boundedId(value, longest, field);
}
void read(const Json& value, bool& field) {
    // Only a real JSON boolean counts; a 1 or the text "true" leaves the field alone.
    if (value.is_boolean()) field = value.get<bool>();
}
void read(const Json& value, int64_t& field) {
    field = wholeNumber(value).value_or(field);
}
void read(const Json& value, std::optional<int>& field) {
    // A number that does not fit an `int` is ignored, not cut down: with 32 bits, 3000000000
    // leaves the field unchanged.
    if (const auto number = wholeNumber(value); number && std::in_range<int>(*number))
        field = static_cast<int>(*number);
}
void read(const Json& value, int& field) {
    std::optional<int> number;
    // Goes through the overload above to share its range check; `number` stays empty if the value
    // is unusable, and the field keeps its default.
    read(value, number);
    field = number.value_or(field);
}
template <Coded Enum>
void read(const Json& value, Enum& field) {
    // A code that is not in the enum's table keeps the default: for a `Gender`, "F" gives
    // `Female`, while "X" changes nothing.
    if (value.is_string()) field = fromCode<Enum>(value.get_ref<const std::string&>()).value_or(field);
}
void read(const Json& value, std::vector<std::string>& field) {
    for (const Json& item : elements(value)) {
        // Counts what has been kept, so items that are not texts do not use up the limit.
        if (field.size() == kMostListed) break;
        if (item.is_string()) field.push_back(boundedText(item, kLongestText));
    }
}
template <class Record>
void read(const Json& value, std::vector<Record>& field) {
    // Replaces the whole list, where the overload for texts adds to what is there.
    field = listFromJson<Record>(value, kMostListed);
}

// Picks the form by the field's type at compile time, since the branches not taken need not
// compile for that type.
template <class Value>
void write(Json& row, const char* name, const Value& field) {
    if constexpr (Coded<Value>) {
        row[name] = toCode(field);
    } else if constexpr (Is<Value, std::optional<int>>) {
        if (field) row[name] = *field;
    } else if constexpr (Is<Value, std::vector<GroupMember>> || Is<Value, std::vector<MailEvent>>) {
        // A record that gains a list of another record type needs that type in this condition, or
        // the list falls through to the plain assignment below.
        row[name] = listToJson(field);
    } else {
        row[name] = field;
    }
}

}  // namespace

template <class Record>
Json toJson(const Record& record) {
    Json row;
    fields(record, [&](const char* name, const auto& field) { write(row, name, field); });
    return row;
}

template <class Record>
Record fromJson(const Json& row, Record defaults) {
    // Fills the caller's defaults in place, so whatever the row lacks or has in the wrong form
    // comes back as it was passed in.
    fields(defaults, [&](const char* name, auto& field) {
        // Only single texts take the record's own limit; the `read` for a list of texts applies
        // `kLongestText` itself.
        if constexpr (std::same_as<std::remove_cvref_t<decltype(field)>, std::string>) {
            read(member(row, name), field, kLongestField<Record>);
        } else {
            read(member(row, name), field);
        }
    });
    return defaults;
}

template <class Record>
Json listToJson(const std::vector<Record>& records) {
    Json rows = Json::array();
    for (const Record& record : records) rows.push_back(toJson(record));
    return rows;
}

template <class Record>
std::vector<Record> listFromJson(const Json& rows, size_t most) {
    std::vector<Record> records;
    // Bounded by `most`, so that a huge array does not reserve memory for rows that will be
    // dropped.
    records.reserve(std::min(elements(rows).size(), most));
    for (const Json& row : elements(rows)) {
        if (records.size() == most) break;
        // Anything but an object is skipped and does not count: with `most` at 2, a number
        // followed by three objects gives the first two objects. An empty object still gives a
        // record, made of defaults.
        if (row.is_object()) records.push_back(fromJson<Record>(row));
    }
    return records;
}

// The template bodies are in this file, so code elsewhere can link only against the records listed
// below. The list has to come after the `kLongestField` specialisations, which must be declared
// before their first use.
#define INSTANTIATE(Record)                               \
    template Json toJson(const Record&);                  \
    template Record fromJson(const Json&, Record);        \
    template Json listToJson(const std::vector<Record>&); \
    template std::vector<Record> listFromJson(const Json&, size_t)

INSTANTIATE(CloudUser);
INSTANTIATE(ContactEntry);
INSTANTIATE(GroupEntry);
INSTANTIATE(GroupMember);
INSTANTIATE(GroupRecentEntry);
INSTANTIATE(LoginRecord);
INSTANTIATE(MailEvent);
INSTANTIATE(RecentEntry);
INSTANTIATE(RecentVesk);
INSTANTIATE(TbFavEntry);
INSTANTIATE(UserSettings);

}  // namespace quimbly
