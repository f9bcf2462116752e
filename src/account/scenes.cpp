#include "account/scenes.h"

#include "account/choice_screen.h"

namespace quimbly::account {

void addScenes(Context& app) {
    addScene<ChoiceScreen>(app, scene::vesklogreg);
}

}  // namespace quimbly::account
