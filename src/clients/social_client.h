#pragma once

#include <vector>

#include "clients/settings.h"
#include "engine/engine.h"
#include "engine/util/json_fwd.h"

namespace quimbly {

struct AccessToken {
    std::string token;
    UnixTime expires = 0;
    std::string userId;
    std::vector<std::string> permissions;
};

/// The social network: its login and its graph. The real login needs the network's phone kit, so here it is
/// a sheet that offers the server's sample people. The token is cached in the credential store.
class SocialClient {
public:
    enum class Login { Granted, Cancelled, Failed };

    SocialClient(Engine& engine, const Settings& settings) : engine_(engine), settings_(settings) {}

    bool isActive() const { return !settings_.graphUrl.empty(); }
    std::optional<AccessToken> cachedToken() const;

    /// Shows `sheet` with a button for every person put before its own buttons, which cancel.
    void login(Alert sheet, std::function<void(Login)> done);
    /// The sample people grant whatever is asked of them.
    void requestPermissions(std::vector<std::string> permissions);
    void logout();

    /// A GET of a graph path. The reply is null when it failed; a token that the network refuses is dropped.
    void request(const std::string& path, const std::string& fields, std::function<void(const Json&)> done);
    std::string pictureUrl(const std::string& id) const;

private:
    void fetchToken(const std::string& personId, std::function<void(Login)> done);
    void cache(const AccessToken& token);

    Engine& engine_;
    const Settings& settings_;
};

}  // namespace quimbly
