// Requests into the server's router, from somebody who has the app's keys and an account.
//
//     METHOD TARGET BODY
//     as NUMBER           from now on as the first or second user, or as nobody
//     header NAME VALUE   for the next request
//     wait SECONDS
//     hangup              on the last request
//
// $ME and $OTHER stand for the two users' ids, $PUB, $SUB and $BASIC for the keys of the real-time and music
// services, and $KEY for that member of the last answer that had one, such as $objectId.

#include <map>

#include <sodium.h>

#include "engine/util/json.h"
#include "engine/util/strings.h"
#include "fuzz/script.h"
#include "world/world.h"

namespace quimbly::fuzz {
namespace {

constexpr const char* kRemembered[] = {"objectId", "name", "file", "access_token"};

std::string base64(const std::string& text) {
    std::string encoded(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    return sodium_bin2base64(encoded.data(), encoded.size(),
                             reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                             sodium_base64_VARIANT_ORIGINAL);
}

class Stranger {
public:
    Stranger() {
        for (const std::string name : {"erin", "finn"}) {
            send("POST", "/parse/1/users",
                 writeJson({{"username", name},
                            {"password", "secret"},
                            {"email", name + "@example.org"},
                            {"uFullName", name},
                            {"uSearchName", name}}));
            world_.run(1ms);
            tokens_.push_back(textOr(member(lastAnswer_, "sessionToken")));
            words_[name == "erin" ? "$ME" : "$OTHER"] = words_.at("$objectId");
        }
        world_.run(1ms);
        words_["$PUB"] = settings_.publishKey;
        words_["$SUB"] = settings_.subscribeKey;
        words_["$BASIC"] = base64(settings_.clientIdSP + ":" + settings_.secretKeySP);
    }

    void pester(const std::vector<Command>& commands) {
        token_ = tokens_.front();
        for (const Command& command : commands) {
            const auto [first, rest] = Command::of(filledIn(command.rest));
            if (command.verb == "as") {
                token_ = first == "1" ? tokens_[0] : first == "2" ? tokens_[1] : "";
            } else if (command.verb == "header") {
                headers_[first] = rest;
            } else if (command.verb == "wait") {
                world_.run(1s * static_cast<int>(std::clamp(parseNumber(first).value_or(1), 0.0, 4000.0)));
            } else if (command.verb == "hangup") {
                hangUp();
            } else {
                world_.run(1ms);
                send(command.verb, first, rest);
            }
        }
        world_.run(5min);
        require(unanswered_ == 0, "a request is never answered");
    }

    /// An input may have logged a user out or changed a password.
    bool isSignedIn() {
        return std::ranges::all_of(tokens_, [this](const std::string& token) {
            token_ = token;
            send("GET", "/parse/1/users/me", "");
            world_.run(1ms);
            return lastAnswer_.contains("objectId");
        });
    }

private:
    void send(const std::string& method, const std::string& target, const std::string& body) {
        HttpHeaders headers = std::exchange(headers_, {});
        headers.insert({{"x-parse-application-id", settings_.psAppId},
                        {"x-parse-rest-api-key", settings_.psApiKey},
                        {"x-pushbots-appid", settings_.pbAppId},
                        {"x-pushbots-secret", settings_.pbSecretId},
                        {"x-api-key", settings_.mcApiKey}});
        if (!token_.empty()) headers.emplace("x-parse-session-token", token_);

        ++unanswered_;
        const auto open = open_ = std::make_shared<bool>(true);
        cancel_ = world_.server.handle(
            {method, "http://" + settings_.mcAppId + target, headers, body},
            [this, open](const HttpResponse& response) {
                require(std::exchange(*open, false), "a request is answered twice, or after hanging up");
                require(response.status >= 200 && response.status < 500, "the server blames itself");
                --unanswered_;
                remember(parseJson(response.body));
            });
    }

    void hangUp() {
        if (!std::exchange(*open_, false)) return;
        --unanswered_;
        cancel_();
    }

    void remember(Json answer) {
        lastAnswer_ = std::move(answer);
        const Json& source = lastAnswer_.contains("result") ? member(lastAnswer_, "result") : lastAnswer_;
        for (const std::string key : kRemembered) {
            if (source.contains(key)) words_["$" + key] = textOr(member(source, key));
        }
    }

    std::string filledIn(std::string text) const {
        for (const auto& [word, value] : words_) text = replaceAll(text, word, value);
        return text;
    }

    sim::World world_;
    const Settings& settings_ = world_.server.settings();
    std::vector<std::string> tokens_;
    std::string token_;
    HttpHeaders headers_;
    std::map<std::string, std::string> words_;
    Json lastAnswer_;
    int unanswered_ = 0;
    std::shared_ptr<bool> open_;
    Callback cancel_;
};

}  // namespace
}  // namespace quimbly::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quimbly::fuzz::Stranger;
    // Starting a server takes far longer than a request, so each serves many inputs.
    constexpr int kInputsPerServer = 200;
    static std::unique_ptr<Stranger> stranger;
    static int inputs = 0;
    if (inputs++ % kInputsPerServer == 0 || !stranger->isSignedIn()) stranger = std::make_unique<Stranger>();
    stranger->pester(quimbly::fuzz::commandsIn(data, size, 16));
    return 0;
}
