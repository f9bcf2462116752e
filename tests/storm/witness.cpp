/*
 * Puts itself between each watched phone and its server, and hears a request before the server
 * does and a reply before the phone does. Requests tell which recording was posted to whom and who
 * joined which group; replies are checked against that and against the intents behind the
 * watermarks. The checks rest on what earlier traffic taught, so a phone has to be watched before
 * it acts.
 */
#include "storm/witness.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly::sim {
namespace {

constexpr std::string_view kMarkStart = "<mark ";

bool holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string field(const Json& object, std::string_view key) {
    return textOr(member(object, key));
}

/// The words of every text in `value` but those that name the addressee, in lower case between blanks.
std::string wordsIn(const Json& value) {
    if (value.is_string()) {
        // FROM and TO are cut out while still in capitals, so that a channel's ids stand apart:
        // "FROM2abTOxy" gives the words "2ab" and "xy".
        std::string words = lowerCase(replaceAll(replaceAll(textOr(value), "FROM", " "), "TO", " "));
        std::ranges::replace_if(
            words, [](unsigned char letter) { return !std::isalnum(letter); }, ' ');
        return " " + words + " ";
    }
    static const std::set<std::string> kAddressee{"tofirst", "toFirstName", "userObjId", "fbUser", "tags"};
    std::string words;
    if (!value.is_structured()) return words;
    for (const auto& item : value.items()) {
        if (!kAddressee.contains(item.key())) words += wordsIn(item.value());
    }
    return words;
}

}  // namespace

void Witness::watch(Phone& phone, const Role& role) {
    accountOfToken_[phone.app().cloud.sessionToken()] = role.objectId;
    // Only requests to the cloud say whose they are; for the others it is whoever made the last of those.
    const auto account = std::make_shared<std::string>(role.objectId);
    // The capture copies the old function before the assignment replaces it, so the wrapper does
    // not call itself. It also holds `this`, so the witness must outlive the phone's traffic.
    phone.link.server = [this, account, server = phone.link.server](const HttpRequest& request,
                                                                    HttpHandler reply) {
        if (const auto token = request.headers.find("X-Parse-Session-Token"); token != request.headers.end())
            *account = accountOfToken_[token->second];
        // Comes before the server is asked, in case it replies at once with what this request has
        // just posted.
        requested(*account, request);
        // `asker` is fixed now, as another request may change `*account` before this reply
        // arrives.
        return server(request, [this, account, asker = *account, request, reply](HttpResponse response) {
            answered(asker, request, response);
            // Done before `reply`, which takes the response away and may send the next request
            // under the new account.
            if (holds(response.body, "sessionToken")) *account = field(parseJson(response.body), "objectId");
            reply(std::move(response));
        });
    };
}

std::string Witness::watermark(Intent intent) {
    intents_.push_back(std::move(intent));
    return fmt::format("{}{}>", kMarkStart, intents_.size() - 1);
}

void Witness::calledInSecret(const std::vector<HttpRequest>& pushes) const {
    if (!pushes.empty()) expectNameless(parseJson(pushes.front().body));
}

bool Witness::wasSent(const Json& recording, const std::string& objectId) const {
    return posted_.contains({writeJson(recording), objectId});
}

void Witness::requested(const std::string& account, const HttpRequest& request) {
    if (holds(request.url, "/functions/")) note("cloud " + request.url.substr(request.url.rfind('/') + 1));
    if (holds(request.url, "/classes/RecentVesk")) {
        const Json row = parseJson(request.body);
        // Filed under the addressee, not the sender, since `rowFetched` asks whether the account
        // that fetches was meant to have it.
        posted_.emplace(writeJson(member(row, "veskmail")), field(row, "userObjId"));
    } else if (holds(request.url, "/changegroup")) {
        const Json change = parseJson(request.body);
        // Counted on asking, whatever the server replies. The change gives the group's id, so its
        // name must have been learned when it was created.
        if (field(change, "action") == "ADD") members_[nameOfGroup_[field(change, "uGrId")]].insert(account);
    }
}

void Witness::answered(const std::string& account, const HttpRequest& request, const HttpResponse& response) {
    EXPECT_LT(response.status, 500) << request.url;
    if (!response.ok() || !response.body.starts_with('{') || holds(request.url, "/music/")) return;
    const Json body = parseJson(response.body);
    if (const std::string token = field(body, "sessionToken"); !token.empty()) {
        accountOfToken_[token] = field(body, "objectId");
        note("sign-in");
    } else if (holds(request.url, "/classes/Zezavezod")) {
        // The name stands in the request and the new id in the reply, so the two are joined here.
        const std::string name = field(parseJson(request.body), "gName");
        nameOfGroup_[field(body, "objectId")] = name;
        members_[name].insert(account);
    } else if (holds(request.url, "/getveskesio")) {
        for (const Json& row : elements(member(body, "result"))) rowFetched(account, row);
    }
    for (const Json& item : elements(member(body, "m"))) messageHeard(account, item);
    for (const Json& notification : elements(member(body, "notifications"))) {
        const Json& custom = member(notification, "custom");
        const bool anonymous = field(custom, "fi") == "B" || field(custom, "ttype") == "S";
        note("push " + field(custom, "ttype") + (anonymous ? " anonymous" : ""));
        if (anonymous) expectNameless(notification);
    }
}

void Witness::rowFetched(const std::string& account, const Json& row) {
    const Json& recording = member(row, "veskmail");
    const std::string message = field(row, "message");
    const bool anonymous = field(row, "fromObjId") == "B";
    note("row " + (message.starts_with('#') ? message : field(row, "tmhandled")) +
         (anonymous ? " anonymous" : ""));
    for (const Json& event : elements(recording)) note("mail " + field(event, "maction"));

    if (!recording.empty()) {
        EXPECT_TRUE(wasSent(recording, account)) << account << " got somebody else's veskmail: " << row;
    }
    // The watermarks are checked first, because `||` would otherwise skip that check, and its
    // notes, for an anonymous row.
    if (checkWatermarks(account, writeJson(recording)) || anonymous) expectNameless(row);
}

void Witness::messageHeard(const std::string& account, const Json& item) {
    const std::string channel = field(item, "c"), elements = field(member(item, "d"), "ledsarray");
    const std::vector<std::string_view> fields = split(elements, ',');
    // Elements come in fives with the action fourth, so fields 3, 8, 13 and so on are noted.
    for (size_t action = 3; action < fields.size(); action += 5) note("live " + std::string(fields[action]));

    // An object id may start with a 2, but is never all digits.
    const std::string sender = channel.substr(0, channel.find_first_not_of("0123456789", 4));
    // "FROM2123TOab" has the sender "FROM2123" followed by "TO", so it is anonymous; in
    // "FROM2abTOcd" the digits end at "ab", so it is not.
    const bool anonymous = sender.starts_with("FROM2") && channel.substr(sender.size(), 2) == "TO";
    if (anonymous) note("live anonymous");
    if (!checkWatermarks(account, elements) && !anonymous) return;
    // An anonymous channel also names its addressee, which is allowed, so only the sender's half
    // is searched.
    expectNameless({anonymous ? sender : channel, elements});
}

bool Witness::checkWatermarks(const std::string& account, const std::string& content) {
    bool secret = false;
    for (size_t at = content.find(kMarkStart); at != std::string::npos; at = content.find(kMarkStart, at)) {
        at += kMarkStart.size();
        // `stoul` stops at the closing bracket, so "12>hello" gives 12; `at` throws for a number
        // never handed out.
        const Intent& intent = intents_.at(std::stoul(content.substr(at, 10)));
        const auto& audience = intent.group.empty() ? intent.people : members_[intent.group];
        EXPECT_TRUE(audience.contains(account)) << account << " was not meant to get " << content;
        note(intent.secret ? "watermark secret" : intent.group.empty() ? "watermark" : "watermark group");
        secret |= intent.secret;
    }
    return secret;
}

void Witness::expectNameless(const Json& item) const {
    const std::string words = wordsIn(item), text = writeJson(item);
    for (const Role& role : cast_) {
        for (const std::string& clue : {role.first, role.last, role.socialId, "fb" + role.socialId}) {
            // Whole words only, so "ann" is not found in "annual"; clues of one or two letters are
            // skipped, as they would turn up by chance.
            const bool named = clue.size() > 2 && holds(words, " " + lowerCase(clue) + " ");
            EXPECT_FALSE(named) << "something anonymous says \"" << clue << "\": " << text;
        }
        // Searched without blanks round it, because an id may follow a digit directly, as in
        // "2ab".
        EXPECT_FALSE(holds(words, lowerCase(role.objectId))) << role.objectId << " is given away: " << text;
    }
}

}  // namespace quimbly::sim
