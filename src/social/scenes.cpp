#include "social/scenes.h"

#include "social/first_screen.h"
#include "social/home/home_screen.h"

namespace quimbly::social {

void addScenes(Context& app) {
    addScene<FirstScreen>(app, scene::veskinitiate);
    addScene<HomeScreen>(app, scene::veskopen);
}

}  // namespace quimbly::social
