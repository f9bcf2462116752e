/*
 * Reads the settings from a JSON text by walking one table that ties each key to its field. Each
 * value is checked for its type, for being there if it is required and, if its name ends in "Url",
 * for being a web address. The first fault throws, so a caller gets complete settings or none.
 */
#include "clients/settings.h"

#include "engine/util/json.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

enum class Need { Required, Optional };

struct Setting {
    std::string_view name;
    // A pointer to the member, which lets one loop fill all the fields.
    std::string Settings::*field;
    Need need;
};

// A field is read from the file only if it has a row here. The name also decides on the address
// check, so a new address needs a name that ends in "Url".
constexpr Setting kSettings[] = {
    {"psAppId", &Settings::psAppId, Need::Required},
    {"psApiKey", &Settings::psApiKey, Need::Required},
    {"cloudUrl", &Settings::cloudUrl, Need::Required},
    {"publishKey", &Settings::publishKey, Need::Required},
    {"subscribeKey", &Settings::subscribeKey, Need::Required},
    {"realtimeUrl", &Settings::realtimeUrl, Need::Required},
    {"pbAppId", &Settings::pbAppId, Need::Required},
    {"pbSecretId", &Settings::pbSecretId, Need::Required},
    {"pushUrl", &Settings::pushUrl, Need::Required},
    {"mcAppId", &Settings::mcAppId, Need::Required},
    {"mcApiKey", &Settings::mcApiKey, Need::Required},
    {"graphUrl", &Settings::graphUrl, Need::Optional},
    {"clientIdSP", &Settings::clientIdSP, Need::Optional},
    {"secretKeySP", &Settings::secretKeySP, Need::Optional},
    {"spotifyAccountsUrl", &Settings::spotifyAccountsUrl, Need::Optional},
    {"spotifyApiUrl", &Settings::spotifyApiUrl, Need::Optional},
    {"deezerApiUrl", &Settings::deezerApiUrl, Need::Optional},
    {"probeHost", &Settings::probeHost, Need::Optional},
    {"advertUnit", &Settings::advertUnit, Need::Optional},
    {"placeholderEmail", &Settings::placeholderEmail, Need::Optional},
};

}  // namespace

Settings parseSettings(std::string_view text) {
    const Json file = parseJson(text);
    if (!file.is_object()) throw SettingsError("it does not hold a JSON object");

    Settings settings;
    for (const Setting& setting : kSettings) {
        const auto refuse = [&](const char* reason) {
            throw SettingsError(std::string(setting.name) + reason);
        };
        const Json& given = member(file, setting.name);
        // Null passes, since it counts as a setting left out; a number or a list is refused.
        if (!given.is_null() && !given.is_string()) refuse(" is not a text");

        std::string& value = settings.*setting.field;
        // The field's present value is the fallback, which is how `placeholderEmail` keeps its
        // default.
        value = textOr(given, value);
        if (value.empty() && setting.need == Need::Required) refuse(" is missing");
        // An optional address that was left out stays empty and is not checked.
        if (value.empty() || !setting.name.ends_with("Url")) continue;
        if (!isWebAddress(value)) refuse(" is not an http or https address");
        while (value.ends_with('/')) value.pop_back();
    }
    return settings;
}

}  // namespace quimbly
