/*
 * Collects six texts, checks them on the phone, has the cloud make the account and then signs in
 * to it. send() stops at the first check that fails; otherwise answered() gets the service's
 * verdict, and its success notice leads on to logIn(). The name and password are read from the
 * fields again there, so the form has to keep them until then.
 */
#include "account/registration_screen.h"

#include "core/names.h"
#include "engine/util/json.h"

namespace quimbly::account {
namespace {

using namespace text;

// These index the fields in the order of kFields, so a change to one list needs the same change in
// the other.
enum : size_t { Username, Password, PasswordAgain, FirstName, LastName, Email };

constexpr Field kFields[] = {
    {tLUsername, Field::Kind::Username},
    {tLPassword, Field::Kind::Password},
    {tLPasswordAgain, Field::Kind::Password},
    {tLFirstname},
    {tLLastname},
    {tLEmail, Field::Kind::Email},
};

}  // namespace

RegistrationScreen::RegistrationScreen(Context& app, Group view)
    : EditorForm(app, std::move(view), tLRegister, 7, scene::vesklogreg) {
    // fieldCount() is read before the field is added, which puts the rows at 4.8, 8.8 and so on
    // down to 24.8.
    for (const Field& field : kFields) addEditedField(field, 4.8 + 4 * static_cast<double>(fieldCount()));
}

void RegistrationScreen::send() {
    for (size_t n = 0; n < fieldCount(); ++n) {
        if (value(n).empty()) return refuse(tTRegCheck, tLRegCheck);
    }
    if (value(Password) != value(PasswordAgain)) return refuse(tTRegCheck, tLPwdCheck);
    if (!isValidEmail(value(Email))) return refuse(tTRegCheck, tLEmailCheck);

    const std::string fullName = value(FirstName) + " " + value(LastName);
    app_.cloud.signUp({{"username", value(Username)},
                       {"password", value(Password)},
                       {"email", value(Email)},
                       {"uFirstName", value(FirstName)},
                       {"uLastName", value(LastName)},
                       {"uFullName", fullName},
                       {"uGender", toCode(Gender::Unknown)},
                       {"uAge", 0},
                       {"uTZ", 0},
                       {"uLType", toCode(LoginType::Email)},
                       {"uST", toCode(Consent::No)},
                       {"uSearchName", lowerCase(fullName)}},
                      visit_.guard([this](const CloudReply& reply) { answered(reply.error); }));
}

void RegistrationScreen::answered(CloudError error) {
    switch (error) {
        case CloudError::None:
            return app_.alerts.tell(tTRegComplete, app_.tr(tLRegNew, value(Username)),
                                    visit_.guard([this] { logIn(); }));
        case CloudError::UsernameTaken: return refuse(tTRegCheck, tLUsernameTaken);
        case CloudError::EmailTaken: return refuse(tTRegCheck, tLEmailTaken);
        default: return refuse(tTRegCheck, Alerts::failureOf(error));
    }
}

// Signing up leaves nobody signed in, hence this second call.
void RegistrationScreen::logIn() {
    app_.signIn.logIn(
        value(Username), value(Password), SignIn::Origin::Registration, visit_.guard([this](bool signedIn) {
            // The account exists even if this sign-in fails; the user then stays on this screen.
            if (!signedIn) return lowerVeil();
            visit_.after(500ms, [this] { app_.gotoScene(scene::veskopen, Effect::Fade, 100ms); });
        }));
}

}  // namespace quimbly::account
