/*
 * Answers two cloud functions that look up users, one by a piece of text and one by the social ids
 * in a list that the phone sends. Both give a JSON array, which is empty when nobody fits.
 */
#include "server/cloud/cloud_api.h"
#include "server/cloud/features.h"

namespace quimbly::server {
namespace {

constexpr int kMostHits = 50;

// A hit is built from these alone, so a field added to a user's row stays out of the answer until
// it is named here.
constexpr const char* kPublicFields[] = {"objectId",   "uFbId",     "uLType",   "uPic", "uFullName",
                                         "uFirstName", "uLastName", "username", "uST"};

Json getpersonsc(UserRequest& request, const Json& parameters) {
    std::string text = textOf(parameters, "qStr");
    // Text of nothing but spaces ends up empty: the search gives `npos`, which plus one is 0, so
    // the first erase takes it all.
    text.erase(text.find_last_not_of(' ') + 1).erase(0, text.find_first_not_of(' '));
    Json hits = Json::array();
    // The empty text is part of every name, and would list the users.
    if (text.empty()) return hits;

    for (const User& user : Users(request.db).search(text, request.caller.id, kMostHits)) {
        const Json row = user.row();
        Json& hit = hits.emplace_back();
        for (const char* field : kPublicFields) {
            if (row.contains(field)) hit[field] = row[field];
        }
    }
    return hits;
}

Json getuserids(UserRequest& request, const Json& parameters) {
    Json friends = Json::array();
    for (const Json& person : memberOf(parameters, "fblist")) {
        const auto user = Users(request.db).withSocialId(textOf(person, "id"));
        if (!user) continue;
        // The names go back as the phone sent them, not as the user's row has them.
        friends.push_back({
            {"objectId", user->id},
            {"fbid", user->socialId},
            {"installed", memberOf(person, "installed") != false},
            {"name", textOf(person, "name")},
            {"first_name", textOf(person, "first_name")},
            {"last_name", textOf(person, "last_name")},
        });
    }
    return friends;
}

}  // namespace

void addPeopleSearch(CloudApi& api) {
    api.function("getpersonsc", getpersonsc);
    api.function("getuserids", getuserids);
}

}  // namespace quimbly::server
