/*
 * Takes one email address, asks the cloud for a password reset and, once that is granted, returns
 * to the vesklogreg scene. The button starts requestReset(), whose reply goes to answered().
 */
#include "account/reset_screen.h"

#include "core/names.h"

namespace quimbly::account {
namespace {

using namespace text;

enum : size_t { Email };

}  // namespace

ResetScreen::ResetScreen(Context& app, Group view)
    : InlineForm(app, std::move(view), scene::veskresetpwd, tMForgotPassword) {
    addInlineField({tLEmail, Field::Kind::Email}, 5 * u_);
    addButton("images/iconrp.png", 11 * u_, [this] { requestReset(); });
    addBackBar();
}

void ResetScreen::requestReset() {
    // A malformed address ends here, before the veil goes up and without a request.
    if (!isValidEmail(value(Email))) return refuse(tTError, tLEmailCheck);
    raiseVeil();
    app_.cloud.requestPasswordReset(value(Email),
                                    visit_.guard([this](const CloudReply& reply) { answered(reply.error); }));
}

void ResetScreen::answered(CloudError error) {
    // Only EmailUnknown has a text of its own here; other errors get the general one from
    // failureOf().
    if (error != CloudError::None)
        return refuse(tTError, error == CloudError::EmailUnknown ? tMEmailUnknown : Alerts::failureOf(error));
    app_.alerts.tell(tBOk, app_.tr(tMEmailSent, value(Email)), visit_.guard([this] {
        visit_.after(200ms, [this] { app_.gotoScene(scene::vesklogreg, Effect::Fade, 100ms); });
    }));
}

}  // namespace quimbly::account
