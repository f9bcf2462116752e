#pragma once

#include <filesystem>

#include "server/cloud/cloud_api.h"
#include "server/cloud/login_limits.h"
#include "server/cloud/passwords.h"

namespace quimbly::server {

/// Mails a link that works once, and serves the page behind it. A mail is a file in the outbox folder.
class PasswordReset {
public:
    PasswordReset(CloudApi& api, Passwords& passwords, LoginLimits& limits, std::filesystem::path outbox);

private:
    Response mailLink(Database& db, const Exchange& call) const;
    void setPassword(const Call& call);

    Context& context_;
    Passwords& passwords_;
    LoginLimits& limits_;
    std::filesystem::path outbox_;
};

}  // namespace quimbly::server
