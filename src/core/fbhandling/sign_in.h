#pragma once

#include "clients/cloud_client.h"
#include "clients/social_client.h"
#include "core/records/account.h"

namespace quimbly {

struct Context;

/// Signing in to the cloud, by the social network or by user name, and logging out.
class SignIn {
public:
    /// Where a login was started, which decides a few details of what follows it.
    enum class Origin { Automatic, LoginScreen, Registration };

    explicit SignIn(Context& app) : app_(app) {}

    void doParseInit();

    // These two run in the background while the screens watch `logged_in`. One that fails, and that nothing
    // retries, takes the user to a screen where they can try again.
    void doFacebookLogin();
    /// With the login record as it stands.
    void doParseLogin();

    /// The login of a form. After a success `done` is called at once; after a failure when its alert closes.
    void logIn(const std::string& username, const std::string& password, Origin origin,
               std::function<void(bool signedIn)> done);

    /// Ends the login on this device and at the services, and resets `state`.
    void logOut();
    /// Logs out, because the cloud has ended the session, and says so on the first screen.
    void endSession();
    /// Keeps `action` for this run until `userId` signs in again, and runs it then.
    void whenBack(std::string userId, Callback action);

private:
    void requestProfile(const AccessToken& token);
    void logInToCloud(Origin origin, std::function<void(CloudError)> done);
    void complete(const CloudUser& row, Origin origin);
    void dropEarlierUser();
    void takeSocialIdentity(const CloudUser& row);
    void takeEmailIdentity(const CloudUser& row);
    void tellFailure(CloudError error, Callback closed);
    void backToChoice();
    void resetVariables();

    Context& app_;
    /// A new sign-in takes over from one that is still under way.
    Lifetime attempt_;
    /// What waits for a user to sign in again.
    std::vector<std::pair<std::string, Callback>> returns_;
};

}  // namespace quimbly
