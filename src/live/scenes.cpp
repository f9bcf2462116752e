/*
 * Registers the live screen under the scene name `veskactive`.
 */
#include "live/scenes.h"

#include "live/live_screen.h"

namespace quimbly::live {

void addScenes(Context& app) {
    addScene<LiveScreen>(app, scene::veskactive);
}

}  // namespace quimbly::live
