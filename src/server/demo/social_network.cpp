#include "server/demo/social_network.h"

#include <algorithm>

#include <fmt/core.h>

#include "server/base/json.h"
#include "server/base/text.h"

namespace quimbly::server {
namespace {

constexpr std::chrono::seconds kTokenLifetime = std::chrono::days(60);
constexpr int kBadParameter = 100;
constexpr int kBadToken = 190;

struct Person {
    std::string_view id, firstName, lastName;
};

constexpr Person kPeople[] = {
    {"1001", "Ada", "Lindqvist"}, {"1002", "Bram", "de Vries"}, {"1003", "Carmen", "Ortega"},
    {"1004", "Dev", "Patel"},     {"1005", "Emi", "Tanaka"},
};

[[noreturn]] void refuse(int code, std::string_view text) {
    throw Refusal{
        jsonResponse({{"error", {{"message", text}, {"type", "OAuthException"}, {"code", code}}}}, 400)};
}

const Person& personWith(std::string_view id) {
    const auto person = std::ranges::find(kPeople, id, &Person::id);
    if (person == std::end(kPeople)) refuse(kBadParameter, "There is no such person.");
    return *person;
}

/// The id and the fields asked for; without any, the name.
Json describe(const Person& person, std::string_view fields) {
    const Json known = {
        {"name", fmt::format("{} {}", person.firstName, person.lastName)},
        {"first_name", person.firstName},
        {"last_name", person.lastName},
        {"email", foldCase(person.firstName) + "@people.quimbly.invalid"},
        {"installed", true},
    };
    Json description = {{"id", person.id}};
    for (const std::string& field : split(fields.empty() ? "name" : fields, ",")) {
        if (known.contains(field)) description[field] = known[field];
    }
    return description;
}

Response everybodyBut(std::string_view id, std::string_view fields) {
    Json people = Json::array();
    for (const Person& person : kPeople) {
        if (person.id != id) people.push_back(describe(person, fields));
    }
    return jsonResponse({{"data", people}});
}

}  // namespace

SocialNetwork::SocialNetwork(Context& context)
    : context_(context), tokens_(context.keys.signingKey, "social") {
    Router& router = context.router;
    router.add("GET", "/graph/login/people",
               [](const Call& call) { call->answer(everybodyBut("", "name")); });
    router.add("POST", "/graph/login/token", [this](const Call& call) { logIn(call); });
    router.add("GET", "/graph/me", [this](const Call& call) {
        call->answer(jsonResponse(describe(personWith(callerId(*call)), call->query("fields"))));
    });
    router.add("GET", "/graph/me/friends", [this](const Call& call) {
        call->answer(everybodyBut(callerId(*call), call->query("fields")));
    });
    router.add("GET", "/graph/:id/picture", [this](const Call& call) {
        const Person& person = personWith(call->path("id"));
        call->answer(
            {.status = 302, .location = fmt::format("{}/demo/people/{}.jpg", context_.publicUrl, person.id)});
    });
}

std::optional<std::string> SocialNetwork::holderOf(std::string_view accessToken) const {
    return tokens_.subjectOf(accessToken, context_.runtime.now());
}

void SocialNetwork::logIn(const Call& call) const {
    const Person& person = personWith(textOf(parseObject(call->body()).value_or(Json()), "id"));
    call->answer(jsonResponse({{"access_token", tokens_.issue(person.id, call->arrival() + kTokenLifetime)},
                               {"expires_in", kTokenLifetime.count()},
                               {"user_id", person.id}}));
}

std::string SocialNetwork::callerId(const Exchange& call) const {
    auto id = holderOf(call.query("access_token"));
    if (!id) refuse(kBadToken, "The access token is invalid or has expired.");
    return std::move(*id);
}

}  // namespace quimbly::server
