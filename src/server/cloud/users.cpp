/*
 * Reads, changes, searches and saves the users in the store. Lookups turn a row into a `User`
 * through `userAt`, and `save` writes it back whole, along with case-folded copies of the user
 * name, address and full name. Those copies are what the lookups and the search compare, so a text
 * must be folded before it is matched against them.
 */
#include "server/cloud/users.h"

#include <algorithm>
#include <utility>

#include "server/base/text.h"
#include "server/cloud/cloud_error.h"

namespace quimbly::server {
namespace {

/// How many of the people that a text matches are put in order to choose the answer from.
constexpr int kMostCandidates = 500;

bool isText(const Json& value) {
    return value.is_string() && value.get_ref<const std::string&>().size() <= kLongestText;
}

bool isNumber(const Json& value) {
    return value.is_number();
}

bool isTextList(const Json& value) {
    return value.is_array() && std::all_of(value.begin(), value.end(), isText);
}

struct ProfileField {
    std::string_view name;
    bool (*accepts)(const Json&);
};

// The profile fields that a phone may set, each with its check. `User::change` refuses a name that
// is not here, apart from `email` and an unchanged `uLType`.
constexpr ProfileField kProfileFields[] = {
    {"uFirstName", isText}, {"uLastName", isText},   {"uFullName", isText}, {"uSearchName", isText},
    {"uPic", isText},       {"uGender", isText},     {"uST", isText},       {"uAge", isNumber},
    {"uTZ", isNumber},      {"uGroups", isTextList},
};

/// As lenient as the phone's own check, but a line break would add headers to a mail.
bool isEmailAddress(const std::string& text) {
    return text.size() > 2 && std::ranges::count(text, '@') == 1 &&
           text.find('.', text.find('@')) != std::string::npos && !hasControlCharacter(text);
}

// Columns are read by position from `SELECT *`, so their order must match the values in `save`.
// The three folded keys at the end are not read.
User userAt(const Query& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), Json::parse(row.text(5)),
            row.text(6), row.text(7)};
}

std::optional<User> firstOf(Query&& query) {
    if (!query.next()) return std::nullopt;
    return userAt(query);
}

}  // namespace

Json User::row() const {
    // The profile goes in first, so the account's own values win over a profile field of the same
    // name. The password hash is left out.
    Json row = profile;
    row.update({{"objectId", id},
                {"username", username},
                {"uLType", loginType()},
                {"createdAt", createdAt},
                {"updatedAt", updatedAt}});
    if (!email.empty()) row["email"] = email;
    if (!socialId.empty()) row["uFbId"] = socialId;
    return row;
}

// Fields are taken over one at a time, so a refusal leaves the earlier ones already changed in
// this object, which must then not be saved.
void User::change(const Json& fields) {
    for (const auto& [name, value] : fields.items()) {
        const auto field = std::ranges::find(kProfileFields, name, &ProfileField::name);
        if (field != std::end(kProfileFields)) {
            if (!field->accepts(value)) refuse(CloudError::WrongType, "Invalid value for " + name + ".");
            profile[name] = value;
        } else if (name == "email") {
            if (!isText(value) || !isEmailAddress(value.get<std::string>())) {
                refuse(CloudError::BadEmail, "Email address format is invalid.");
            }
            email = value.get<std::string>();
        } else if (name != "uLType" || value != loginType()) {
            // A `uLType` equal to the account's own gets past the condition and changes nothing,
            // so a phone may send it back with the rest.
            refuse(CloudError::Forbidden, name + " cannot be set.");
        }
    }
}

std::optional<User> Users::withId(const std::string& id) const {
    return firstOf(Query(db_, "SELECT * FROM users WHERE id = ?", id));
}

std::optional<User> Users::withUsername(const std::string& username) const {
    return firstOf(Query(db_, "SELECT * FROM users WHERE username_key = ?", foldCase(username)));
}

std::optional<User> Users::withEmail(const std::string& email) const {
    return firstOf(Query(db_, "SELECT * FROM users WHERE email_key = ?", foldCase(email)));
}

std::optional<User> Users::withSocialId(const std::string& socialId) const {
    return firstOf(Query(db_, "SELECT * FROM users WHERE social_id = ?", socialId));
}

std::optional<User> Users::withTag(const std::string& tag) const {
    return firstOf(Query(db_, "SELECT * FROM users WHERE id = ?1 OR social_id = ?1", tag));
}

// Puts the exact match in `users` and gathers the rest in `others`, by trigram match for three
// characters or more and by prefix for fewer, then fills the answer from `others` up to `limit`.
std::vector<User> Users::search(const std::string& text, const std::string& exceptId, int limit) const {
    const std::string wanted = foldCase(text);
    std::vector<User> users;
    // An exact user name comes first. A social user's user name is random letters, which would match by
    // chance.
    Query exact(db_, R"sql(
        SELECT * FROM users WHERE username_key = ?1 AND id <> ?2 AND (social_id IS NULL OR instr(name_key, ?1)))sql",
                wanted, exceptId);
    if (exact.next()) users.push_back(userAt(exact));

    std::vector<User> others;
    const auto take = [&](Query& found) {
        while (found.next()) {
            User user = userAt(found);
            // The queries below can find the exact match again; it is already at the front.
            if (users.empty() || user.id != users[0].id) others.push_back(std::move(user));
        }
    };
    // Counts characters rather than bytes by skipping UTF-8 continuation bytes: `né` takes three
    // bytes but counts as two, and so goes by prefix.
    const auto characters = std::ranges::count_if(wanted, [](char c) { return (c & 0xC0) != 0x80; });
    if (characters >= 3) {
        // A common text matches many; the answer is put in order from a bounded number of them.
        std::string phrase = "\"";
        // Quotes inside the text are doubled and the whole is quoted, so that it matches as one
        // phrase and none of it is read as query syntax: `a"bc` becomes `"a""bc"`.
        for (const char c : wanted) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
        phrase += '"';
        // One row more than `limit` is asked for, because `take` may drop the exact match from
        // them.
        Query found(db_, R"sql(
            SELECT users.* FROM (SELECT rowid FROM people WHERE people MATCH ?1 LIMIT ?3) AS matched
            JOIN user_numbers ON user_numbers.rowid = matched.rowid JOIN users USING (id)
            WHERE users.id <> ?2 ORDER BY name_key, username_key LIMIT ?4)sql",
                    phrase, exceptId, kMostCandidates, limit + 1);
        take(found);
    } else {
        // Too short for trigrams: names and user names that begin with it, in the order of their indexes.
        std::string past = wanted;
        // The upper bound of the prefix range, itself left out: `jo` gives `jp`, so names from
        // `jo` up to but not including `jp` are found.
        past.back() = static_cast<char>(past.back() + 1);
        Query byName(db_, R"sql(
            SELECT * FROM users WHERE name_key >= ?1 AND name_key < ?2 AND id <> ?3
            ORDER BY name_key, username_key LIMIT ?4)sql",
                     wanted, past, exceptId, limit + 1);
        take(byName);
        Query byUsername(db_, R"sql(
            SELECT * FROM users INDEXED BY users_by_own_username
            WHERE username_key >= ?1 AND username_key < ?2 AND social_id IS NULL AND id <> ?3
            ORDER BY username_key LIMIT ?4)sql",
                         wanted, past, exceptId, limit + 1);
        take(byUsername);
        const auto key = [](const User& user) {
            return std::pair(foldCase(textOf(user.profile, "uFullName")), foldCase(user.username));
        };
        // Somebody found by both name and user name is here twice. User names are unique, so the
        // two copies share a key that nobody else has and end up side by side, as `std::unique`
        // needs.
        std::ranges::sort(others, [&](const User& a, const User& b) { return key(a) < key(b); });
        others.erase(std::unique(others.begin(), others.end(),
                                 [](const User& a, const User& b) { return a.id == b.id; }),
                     others.end());
    }
    for (User& user : others) {
        if (std::ssize(users) >= limit) break;
        users.push_back(std::move(user));
    }
    return users;
}

void Users::requireUnique(const User& user) const {
    if (const auto other = withUsername(user.username); other && other->id != user.id) {
        refuse(CloudError::UsernameTaken, "Account already exists for this username.");
    }
    // `save` stores an empty address as a null key, which equals nothing, so users without an
    // address do not clash with each other.
    if (const auto other = withEmail(user.email); other && other->id != user.id) {
        refuse(CloudError::EmailTaken, "Account already exists for this email address.");
    }
}

void Users::save(const User& user) {
    // This must come before the write: `REPLACE` removes a row that conflicts on a unique key
    // instead of failing, which could cost another user the account.
    requireUnique(user);
    Query(db_, "REPLACE INTO users VALUES (?, ?, ?, nullif(?, ''), ?, ?, ?, ?, ?, nullif(?, ''), ?)", user.id,
          user.username, user.email, user.socialId, user.passwordHash, user.profile.dump(), user.createdAt,
          user.updatedAt, foldCase(user.username), foldCase(user.email),
          foldCase(textOf(user.profile, "uFullName")))
        .run();
}

}  // namespace quimbly::server
