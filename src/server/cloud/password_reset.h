#pragma once

#include <filesystem>

#include "server/base/recent_events.h"
#include "server/cloud/cloud_api.h"
#include "server/cloud/login_limits.h"
#include "server/cloud/outbox.h"
#include "server/cloud/passwords.h"

namespace quimbly::server {

/// Mails a link that works once, and serves the page behind it. A mail is a file in the outbox folder. An
/// address may ask ten times an hour. A mailbox gets three mails an hour, and a request beyond that is
/// answered as if its mail had been sent, since the links before it still work. The outbox is swept now and
/// then, and at each start.
class PasswordReset {
public:
    PasswordReset(CloudApi& api, Passwords& passwords, LoginLimits& limits, std::filesystem::path outbox);

private:
    void requestMail(const Call& call);
    Response mailLink(Database& db, const Exchange& call, const std::string& email) const;
    void setPassword(const Call& call);
    void sweepLater();

    Context& context_;
    Passwords& passwords_;
    LoginLimits& limits_;
    Outbox outbox_;
    RecentEvents requestsPerSender_;
    RecentEvents mailsPerMailbox_;
};

}  // namespace quimbly::server
