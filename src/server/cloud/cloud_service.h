/*
 * Puts the cloud database together around one CloudApi, with the password hashing and the login
 * limits shared by the accounts and the password reset.
 */
#pragma once

#include "server/backend.h"
#include "server/cloud/accounts.h"
#include "server/cloud/features.h"
#include "server/cloud/login_limits.h"
#include "server/cloud/password_reset.h"

namespace quimbly::server {

/// The cloud database: users, classes, functions and the file store.
class CloudService {
public:
    CloudService(Context& context, const BackendOptions& options, SocialTokenCheck socialIdOf)
        : api_(context),
          passwords_(context.runtime, options.throwaway),
          accounts_(api_, passwords_, loginLimits_, std::move(socialIdOf)),
          passwordReset_(api_, passwords_, loginLimits_, options.dataDir / "outbox") {
        addPeopleSearch(api_);
        addRecentVesks(api_);
        addGroups(api_);
        addReports(api_);
        addVeskPhotos(api_);
        // Has to stay last, as it goes by the routes added before it.
        api_.refuseTheRest();
    }

private:
    // Members are built in this order, so the three that others are handed come first.
    CloudApi api_;
    Passwords passwords_;
    LoginLimits loginLimits_;
    Accounts accounts_;
    PasswordReset passwordReset_;
};

}  // namespace quimbly::server
