/*
 * Shows a splash and chooses the next screen from the stored login. enter() prepares sign-in and
 * loads the login, which dispatch() then reads once no help is on the screen. Logins that can be
 * used are started here, and the home screen follows after a fixed delay, whatever has become of
 * them by then.
 */
#include "social/first_screen.h"

namespace quimbly::social {

FirstScreen::FirstScreen(Context& app, Group view) : Screen(app, std::move(view), scene::veskinitiate) {
    const Point centre = dim_.screen().centre();
    const double height = Dim::baseHeight * dim_.yB / 480;
    // The width follows from the height at 706 to 985, which keeps the picture's proportions on
    // any screen.
    view_.addImage("images/finger1org.png", centre, {height * 706 / 985, height});
    view_.addText(app_.tr(text::tMInitiate), centre + Point{0, 1.2 * Dim::baseHeight},
                  {.size = dim_.xB / 16, .colour = Colour::grey(0.3), .wrap = 0.9 * dim_.xB});
    state_.palettes = Palettes::build(dim_, state_.langnr);
}

void FirstScreen::enter() {
    app_.testnetwork.testNetwork();
    app_.signIn.doParseInit();
    offerHelpOnce();
    app_.loadsave.loadLogin();
    visit_.after(100ms, [this] {
        visit_.when([this] { return !app_.help.helpOnScreen(); }, 250ms, [this] { dispatch(); });
    });
}

void FirstScreen::dispatch() {
    const LoginRecord& login = state_.lSet;
    if (login.lType == LoginType::Social) {
        app_.signIn.doFacebookLogin();
    } else if (login.lType != LoginType::Email) {
        // Without a stored social or email login the user has to choose how to sign in.
        return app_.gotoScene(scene::vesklogreg, Effect::Fade, 100ms);
    } else if (login.lPassword == kNone) {
        // A device without a credential store has forgotten it.
        return app_.gotoScene(scene::vesklogin, Effect::Fade, 100ms);
    } else {
        app_.signIn.doParseLogin();
    }
    visit_.after(250ms, [this] { app_.gotoScene(scene::veskopen, Effect::Fade, 100ms); });
}

}  // namespace quimbly::social
