/*
 * Collects a user name and a password and hands them to the sign-in service, with the veil up
 * until the answer. A failure lowers the veil for another try, while a success leaves it up until
 * the scene changes.
 */
#include "account/login_screen.h"

namespace quimbly::account {
namespace {

using namespace text;

// Indices into the form's values, so they must follow the order of the addInlineField calls.
enum : size_t { Username, Password };

}  // namespace

LoginScreen::LoginScreen(Context& app, Group view)
    : InlineForm(app, std::move(view), scene::vesklogin, tLLogin) {
    const auto line = [this](double units) { return Dim::menuHeight + units * u_; };
    addInlineField({tLUsername, Field::Kind::Username}, line(5));
    addInlineField({tLPassword, Field::Kind::Password}, line(9));

    view_.addText(app_.tr(tMForgotPassword), {dim_.xB / 2, line(20)},
                  {.size = dim_.xB / 20, .colour = kPurple, .fit = 0.8 * dim_.xB});
    addBand(line(20), [this] { app_.gotoScene(scene::veskresetpwd, Effect::SlideLeft, 200ms); });
    // Added after the band above, so the button wins where they overlap, as they do once yB is
    // below 6.2 base heights.
    addButton("images/iconli.png", line(15), [this] { logIn(); });
    addBackBar();
}

void LoginScreen::logIn() {
    if (value(Username).empty() || value(Password).empty()) return refuse(tTLogin, tLLoginCheck);
    raiseVeil();
    app_.signIn.logIn(
        value(Username), value(Password), SignIn::Origin::LoginScreen, visit_.guard([this](bool signedIn) {
            if (!signedIn) return lowerVeil();
            visit_.after(200ms, [this] { app_.gotoScene(scene::veskopen, Effect::Fade, 100ms); });
        }));
}

}  // namespace quimbly::account
