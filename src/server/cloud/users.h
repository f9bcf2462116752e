#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/base/json.h"
#include "server/base/store.h"

namespace quimbly::server {

/// The longest text of a profile or a group: far more than any name or picture path takes.
constexpr size_t kLongestText = 254;

struct User {
    std::string id;
    std::string username;
    std::string email;         ///< may be empty
    std::string socialId;      ///< empty for a user-name account
    std::string passwordHash;  ///< empty for a social account
    /// The fields that only phones give a meaning: names, picture, gender, age, consent and groups.
    Json profile = Json::object();
    std::string createdAt;
    std::string updatedAt;

    std::string loginType() const { return socialId.empty() ? "E" : "F"; }
    /// The id by which other phones address this user.
    const std::string& tag() const { return socialId.empty() ? id : socialId; }

    /// The row as its owner sees it.
    Json row() const;
    /// Takes over the fields that a phone sent, and refuses any that a user may not set.
    void change(const Json& fields);
};

/// The table of users. User names and e-mail addresses are compared without regard to case.
class Users {
public:
    explicit Users(Database& db) : db_(db) {}

    std::optional<User> withId(const std::string& id) const;
    std::optional<User> withUsername(const std::string& username) const;
    std::optional<User> withEmail(const std::string& email) const;
    std::optional<User> withSocialId(const std::string& socialId) const;
    /// By object id or by social id.
    std::optional<User> withTag(const std::string& tag) const;

    /// Users with the text in their name or user name, ordered by name; an exact user name comes first.
    std::vector<User> search(const std::string& text, const std::string& exceptId, int limit) const;

    /// Refuses a user name or an address that somebody else has.
    void requireUnique(const User& user) const;
    void save(const User& user);

private:
    Database& db_;
};

}  // namespace quimbly::server
