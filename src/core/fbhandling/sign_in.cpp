/*
 * Takes a user from a social token, or from a name and password, to a filled-in identity, and back
 * out again. Both ways meet in logInToCloud, which picks the cloud call by `lSet.lType` and hands
 * a good answer to complete. That fills the state, saves the login record and the user, and runs
 * the actions that waited for this user. Starting a login renews `attempt_`, which guards the
 * callbacks of the one before. Logging out ends in resetVariables, which renews both lifetimes and
 * clears the user's state.
 */
#include "core/fbhandling/sign_in.h"

#include "core/context.h"
#include "core/records/record_json.h"
#include "engine/util/json.h"
#include "engine/util/strings.h"

namespace quimbly {

void SignIn::doParseInit() {
    app_.cloud.init(app_.settings.psAppId, app_.settings.psApiKey);
    app_.cloud.onSessionEnded([this] { endSession(); });
}

void SignIn::doFacebookLogin() {
    attempt_.renew();
    // The home screen retries while this is set, which it must not do over the login sheet.
    app_.state.me.fb_request_error = false;
    const auto fail = [this] { tellFailure(CloudError::Unknown, [this] { backToChoice(); }); };
    if (!app_.social.isActive()) return fail();

    // A cached token spares the user the login sheet. It must expire later than the present
    // second; one that expires in this very second is not used.
    if (const auto cached = app_.social.cachedToken();
        cached && app_.device.clock.secondsSince1970() < cached->expires) {
        app_.state.me.fb_user_id = cached->userId;
        return requestProfile(*cached);
    }
    const Alert sheet{app_.tr(text::tTSocialLogin), app_.tr(text::tMSocialLogin), {app_.tr(text::tBCancel)}};
    app_.social.login(sheet, attempt_.guard([this, fail](SocialClient::Login outcome) {
        if (outcome == SocialClient::Login::Cancelled) return backToChoice();
        const auto token = app_.social.cachedToken();
        outcome == SocialClient::Login::Granted&& token ? requestProfile(*token) : fail();
    }));
}

void SignIn::requestProfile(const AccessToken& token) {
    app_.social.request(
        "me", "id,name,first_name,last_name,email", attempt_.guard([this, token](const Json& profile) {
            Identity& me = app_.state.me;
            const std::string id = boundedId(member(profile, "id"));
            // An answer without a usable id shows no alert and starts no login; this flag is what
            // makes the home screen try again.
            me.fb_request_error = id.empty();
            if (id.empty()) return;

            const auto text = [&profile](const char* key) {
                return boundedText(member(profile, key), kLongestText, kNone);
            };
            me.fb_user_id = me.pfbuser = id;
            me.fb_first_name = text("first_name");
            me.fb_full_name = text("name");
            me.fb_last_name = text("last_name");
            me.username = upperCase(me.fb_last_name);
            me.email = text("email");
            // The type and the token fields must be set before doParseLogin, since logInToCloud
            // reads them to choose and make its call.
            me.ltype = app_.state.lSet.lType = LoginType::Social;
            me.pfbstoken = token.token;
            me.pfbsexpiry = token.expires;
            doParseLogin();
            if (token.permissions.empty()) {
                app_.user.after(300ms, [this] { app_.social.requestPermissions({"user_friends", "email"}); });
            }
        }));
}

void SignIn::doParseLogin() {
    logInToCloud(Origin::Automatic, [this](CloudError error) {
        if (error == CloudError::None) return;
        if (error != CloudError::WrongLogin) return tellFailure(error, [this] { backToChoice(); });
        // A wrong login changes the scene by itself shortly after the alert opens, so closing the
        // alert has nothing left to do. The other failures change it on closing.
        tellFailure(error, {});
        app_.user.after(200ms, [this] { app_.gotoScene(scene::vesklogin, Effect::Fade, 100ms); });
    });
}

void SignIn::logIn(const std::string& username, const std::string& password, Origin origin,
                   std::function<void(bool)> done) {
    LoginRecord& lSet = app_.state.lSet;
    lSet.lType = LoginType::Email;
    lSet.lUsername = lowerCase(username);
    lSet.lPassword = password;
    // Saved before the cloud has confirmed anything. If the answer is WrongLogin, logInToCloud
    // clears the name and password and saves again.
    app_.loadsave.saveLogin();
    logInToCloud(origin, [this, done = std::move(done)](CloudError error) {
        error == CloudError::None ? done(true) : tellFailure(error, [done] { done(false); });
    });
}

void SignIn::logInToCloud(Origin origin, std::function<void(CloudError)> done) {
    attempt_.renew();
    Identity& me = app_.state.me;
    LoginRecord& lSet = app_.state.lSet;
    me.logged_in = false;

    auto answered = attempt_.guard([this, origin, &lSet, done = std::move(done)](const CloudReply& reply) {
        const auto row = fromJson<CloudUser>(reply.body);
        // The object id becomes part of file names.
        const CloudError error = reply.ok() && !isPlainName(row.objectId) ? CloudError::Unknown : reply.error;
        if (error == CloudError::None) complete(row, origin);
        if (error == CloudError::WrongLogin) {
            // Forgets the name, password and type but keeps the ids and token of the last user.
            // The next successful login needs them to notice a change of user and to remove that
            // user's tags.
            lSet = {.lId = lSet.lId, .lFbId = lSet.lFbId, .lToken = lSet.lToken};
            app_.loadsave.saveLogin();
            app_.social.logout();
        }
        done(error);
    });
    if (lSet.lType == LoginType::Social) {
        app_.cloud.logInWithFacebook(me.pfbuser, me.pfbstoken, me.pfbsexpiry, std::move(answered));
    } else {
        app_.cloud.logIn(lSet.lUsername, lSet.lPassword, std::move(answered));
    }
}

void SignIn::complete(const CloudUser& row, Origin origin) {
    State& state = app_.state;
    Identity& me = state.me;
    LoginRecord& lSet = state.lSet;

    // Has to come before `lId` is overwritten below. With "A1" on record and "B2" in the row the
    // earlier user is dropped; with kNoUser on record there is nobody to drop.
    if (lSet.lId != kNoUser && lSet.lId != row.objectId) dropEarlierUser();
    me.user_id = row.objectId;
    lSet.lType == LoginType::Social ? takeSocialIdentity(row) : takeEmailIdentity(row);
    me.logged_in = true;
    me.updateTagRequested = false;
    // A login that failed for want of a network ends as an automatic one, after a logout took the tags away.
    const bool continues = origin == Origin::Automatic && lSet.lId == me.user_id;
    // An automatic login of the user on record with an unchanged token leaves the flag as it is. A
    // new token, another user or a login from a form sets it, and registerIfDue then adds the tags
    // again.
    if (!continues || lSet.lToken != state.device_token) me.do_install_update = true;

    lSet.lId = me.user_id;
    if (origin != Origin::LoginScreen) lSet.lFbId = me.fb_user_id;
    lSet.lToken = state.device_token;
    app_.loadsave.saveLogin();

    app_.loadsave.setUser({.myId = me.user_id,
                           .myFbId = me.fb_user_id,
                           .myFirstName = me.fb_first_name,
                           .myFullName = me.fb_full_name,
                           .myLastName = me.fb_last_name,
                           .myLType = me.ltype,
                           .myGender = row.uGender,
                           .myAge = row.uAge,
                           .myPic = me.picture,
                           .myUsername = lSet.lUsername,
                           .myEmail = me.email,
                           .myST = origin == Origin::Registration ? Consent::No : row.uST});
    if (origin != Origin::Registration) app_.loadsave.setUTbSrc();
    app_.filehandling.fetchOwnPicture();
    app_.groups.doGetGroups(row.uGroups);

    std::vector<Callback> back;
    // The matching actions leave `returns_` before the first one runs, so an action may call
    // whenBack without disturbing this loop. Those of other users keep waiting.
    std::erase_if(returns_, [&](auto& waiting) {
        if (waiting.first != me.user_id) return false;
        back.push_back(std::move(waiting.second));
        return true;
    });
    for (const Callback& action : back) action();
}

void SignIn::dropEarlierUser() {
    const LoginRecord& earlier = app_.state.lSet;
    app_.pushTags.remove(earlier.lId, earlier.lFbId);
    app_.state.me.do_install_update = true;
    app_.device.files.remove({Folder::Documents, FileNames::veskesfile});
    app_.state.recent.myVeskes.clear();
    app_.state.recent.doReload = true;
    // By now `lType` is that of the login in progress, set before the cloud was asked. The social
    // session is therefore kept when the new user has just come in through it.
    if (earlier.lType != LoginType::Social) app_.social.logout();
}

void SignIn::takeSocialIdentity(const CloudUser& row) {
    const Identity& me = app_.state.me;
    if (row.uFullName != me.fb_full_name) {
        app_.loadsave.setNames(me.user_id, me.fb_first_name, me.fb_full_name, me.fb_last_name);
    }
    // An email of kNone means that the profile had none, and must not replace the one in the
    // cloud.
    if (me.email != kNone && me.email != row.email) app_.cloud.updateUser(me.user_id, {{"email", me.email}});
    app_.state.lSet.lUsername = app_.state.lSet.lPassword = kNone;
}

void SignIn::takeEmailIdentity(const CloudUser& row) {
    Identity& me = app_.state.me;
    // The object id fills in for the social id, so both tags of such a user are the same.
    me.fb_user_id = row.objectId;
    me.fb_first_name = row.uFirstName;
    me.fb_full_name = row.uFullName;
    me.fb_last_name = row.uLastName;
    me.username = row.username;
    me.email = row.email;
    me.picture = row.hasPhoto() ? row.uPic : kNone;
    me.ltype = LoginType::Email;
}

void SignIn::tellFailure(CloudError error, Callback closed) {
    app_.alerts.tell(text::tTLogin,
                     error == CloudError::WrongLogin ? text::tLLoginIncorrect : Alerts::failureOf(error),
                     std::move(closed));
}

void SignIn::backToChoice() {
    // The alert may close after another attempt has succeeded; a user who is signed in by then
    // stays where they are.
    if (!app_.state.me.logged_in) app_.gotoScene(scene::vesklogreg, Effect::Fade, 100ms);
}

void SignIn::logOut() {
    State& state = app_.state;
    // Takes the ids from the state, so it must run before resetVariables clears it.
    app_.pushTags.remove(state.me.user_id, state.me.fb_user_id);
    app_.cloud.logOut();
    app_.social.logout();
    // Saving the default record is what takes the password out of the credential store.
    state.lSet = {.lToken = state.device_token};
    app_.loadsave.saveLogin();
    resetVariables();
}

void SignIn::endSession() {
    logOut();
    app_.gotoScene(scene::veskinitiate, Effect::Fade, 100ms);
    app_.alerts.tell(text::tTSessionEnded, text::tMSessionEnded);
}

void SignIn::whenBack(std::string userId, Callback action) {
    // An action without a valid id is dropped silently. The list belongs to this object and not to
    // the state, so a logout leaves it alone and the action can wait for the next login.
    if (isId(userId)) returns_.emplace_back(std::move(userId), std::move(action));
}

void SignIn::resetVariables() {
    // Both lifetimes are renewed before the state is cleared, so that callbacks of the ended login
    // cannot write into the fresh one.
    attempt_.renew();
    app_.user.renew();
    static_cast<UserState&>(app_.state) = {};
    // The device's clock serves as the server time until the server is asked again.
    app_.state.serverTime = app_.device.clock.secondsSince1970();
    app_.device.files.remove({Folder::Documents, FileNames::veskesfile});
    app_.device.files.remove({Folder::Documents, FileNames::loginfile});
}

}  // namespace quimbly
