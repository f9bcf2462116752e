/*
 * Offers two ways in as bars that slide on to the login and registration screens, and a third that
 * signs in through the social network right here. Each bar hands its press to an action after the
 * button sound. The social sign-in first waits for help to leave the screen, then starts the login
 * and soon moves on to the opening scene.
 */
#include "account/choice_screen.h"

namespace quimbly::account {
namespace {

constexpr Colour kSocialBlue = Colour::hex(0x3B5998);

}  // namespace

ChoiceScreen::ChoiceScreen(Context& app, Group view) : Screen(app, std::move(view), scene::vesklogreg) {
    const auto slideTo = [this](std::string_view name) {
        return [this, name] { app_.gotoScene(name, Effect::SlideLeft, 200ms); };
    };
    const TextStyle label{.size = dim_.xB / 18, .colour = kWhite, .font = Font::Medium};

    // Halfway between the top edge and the upper edge of the first bar: with yB 480 and a base
    // height of 48, (150 - 24) / 2 = 63.
    view_.addImage("images/logo.png", {dim_.xB / 2, (5 * dim_.yB / 16 - Dim::baseHeight / 2) / 2}, {216, 72});
    view_.addText(app_.tr(text::tLLogin), addBar(5, kGreen, slideTo(scene::vesklogin)), label);
    view_.addText(app_.tr(text::tLRegister), addBar(8, kPurple, slideTo(scene::veskreg)), label);
    addDivider(11 * dim_.yB / 16);
    view_.addImage("images/fblogo.png", addBar(13, kSocialBlue, [this] { signInSocially(); }),
                   square(0.8 * Dim::baseHeight));
}

Point ChoiceScreen::addBar(double sixteenths, Colour colour, Callback action) {
    const Point centre{dim_.xB / 2, sixteenths * dim_.yB / 16};
    const Rect bar = view_.addRect(Box::around(centre, {0.8 * dim_.xB, Dim::baseHeight}),
                                   {.fill = colour, .cornerRadius = 12});
    bar.onPressBegan([this, centre, action = std::move(action)](Point press) {
        // Presses a sixteenth of the height or more from the bar's centre line are ignored, even
        // if the bar itself reaches further.
        if (std::abs(press.y - centre.y) >= dim_.yB / 16) return;
        app_.playButtonSound();
        action();
    });
    return centre;
}

void ChoiceScreen::addDivider(double y) {
    const Point centre{dim_.xB / 2, y};
    view_.addRect(Box::around(centre, {dim_.xB, 1}), {.fill = kSocialBlue, .alpha = 0.5});
    // Added before the words so that it lies behind them, and left without a size until their
    // width can be measured.
    const Rect gap = view_.addRect(Box::around(centre, {}), {.fill = kWhite});
    const Text words =
        view_.addText(app_.tr(text::tLFacebook), centre, {.size = dim_.xB / 22, .colour = kSocialBlue});
    gap.setSize({words.size().width + 20, 4});
}

void ChoiceScreen::signInSocially() {
    // The flag is never reset in this class, so a second press cannot start a second login while
    // the first one waits.
    if (std::exchange(signingIn_, true)) return;
    state_.lSet.lToken = state_.device_token;
    state_.me.do_install_update = true;
    visit_.when([this] { return !app_.help.helpOnScreen(); }, 250ms,
                [this] {
                    app_.signIn.doFacebookLogin();
                    visit_.after(500ms, [this] { app_.gotoScene(scene::veskopen, Effect::Fade, 100ms); });
                });
}

}  // namespace quimbly::account
