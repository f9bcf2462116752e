#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quimbly {

/// Where the outside services are, and the app's keys to them. No address ends in a slash.
struct Settings {
    std::string psAppId, psApiKey, cloudUrl;
    std::string publishKey, subscribeKey, realtimeUrl;
    std::string pbAppId, pbSecretId, pushUrl;
    /// The file server's host and port, and its key.
    std::string mcAppId, mcApiKey;

    // The rest may be left out; what needs it then reports a failure.
    std::string graphUrl;
    std::string clientIdSP, secretKeySP, spotifyAccountsUrl, spotifyApiUrl, deezerApiUrl;
    std::string probeHost;
    std::string advertUnit;
    std::string placeholderEmail = "@noemail.quimbly.invalid";
};

/// Says in one line what is wrong with a settings file.
struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Throws `SettingsError`.
Settings parseSettings(std::string_view text);

}  // namespace quimbly
