#pragma once

#include <map>
#include <set>

#include "engine/util/json_fwd.h"
#include "storm/cast.h"
#include "world/phone.h"

namespace quimbly::sim {

/// How often each kind of thing has happened.
using Reach = std::map<std::string, int>;

/// Whom a person has in mind while on the live screen.
struct Intent {
    /// Object ids; or else the name of a group.
    std::set<std::string> people;
    std::string group;
    bool secret = false;
};

/// Listens to all that passes between the phones and the server, and fails the test when something reaches
/// the wrong person or gives an anonymous sender away. It goes by the wire and by what people say they mean,
/// never by what the app believes.
class Witness {
public:
    Witness(const Cast& cast, Reach& reach) : cast_(cast), reach_(reach) {}

    /// The phone is signed in to `role`.
    void watch(Phone& phone, const Role& role);

    /// A word to type into a vesk, by which it is known wherever it turns up.
    std::string watermark(Intent intent);
    /// These were sent at the moment that a person chose to call in secret.
    void calledInSecret(const std::vector<HttpRequest>& pushes) const;
    /// Whether this recording was ever sent to the account.
    bool wasSent(const Json& recording, const std::string& objectId) const;

    void note(const std::string& event) { ++reach_[event]; }

private:
    void requested(const std::string& account, const HttpRequest& request);
    void answered(const std::string& account, const HttpRequest& request, const HttpResponse& response);
    void rowFetched(const std::string& account, const Json& row);
    void messageHeard(const std::string& account, const Json& item);
    /// Returns whether any of the watermarks in `content` was meant to be secret.
    bool checkWatermarks(const std::string& account, const std::string& content);
    void expectNameless(const Json& item) const;

    const Cast& cast_;
    Reach& reach_;
    std::vector<Intent> intents_;
    std::map<std::string, std::string> accountOfToken_;
    std::map<std::string, std::string> nameOfGroup_;
    /// By the group's name: everybody who has ever been in it.
    std::map<std::string, std::set<std::string>> members_;
    /// Pairs of a recording and its addressee.
    std::set<std::pair<std::string, std::string>> posted_;
};

}  // namespace quimbly::sim
