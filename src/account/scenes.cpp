/*
 * Ties scene names to the screen types that serve them; App runs this before its first
 * gotoScene(), and a new screen of this layer needs its own line here.
 */
#include "account/scenes.h"

#include "account/choice_screen.h"
#include "account/login_screen.h"
#include "account/profile/profile_screen.h"
#include "account/registration_screen.h"
#include "account/report_screen.h"
#include "account/reset_screen.h"

namespace quimbly::account {

void addScenes(Context& app) {
    addScene<ChoiceScreen>(app, scene::vesklogreg);
    addScene<LoginScreen>(app, scene::vesklogin);
    addScene<RegistrationScreen>(app, scene::veskreg);
    addScene<ResetScreen>(app, scene::veskresetpwd);
    addScene<ReportScreen>(app, scene::veskreport);
    addScene<ProfileScreen>(app, scene::veskprofile);
}

}  // namespace quimbly::account
