#include "app/app.h"

#include "account/scenes.h"
#include "core/config.h"
#include "core/context.h"
#include "live/scenes.h"
#include "social/scenes.h"

namespace quimbly {

App::App(Device& device, Settings settings)
    : engine_(device, config::contentArea(device.info.screenPixels)),
      context_(std::make_unique<Context>(engine_, std::move(settings))) {
    Context& app = *context_;
    live::addScenes(app);
    social::addScenes(app);
    account::addScenes(app);

    // Snippets are kept no longer than their vesk, but a run can stop in the middle of one.
    app.filehandling.clearTBFiles();
    app.music.checkSpotifyToken();
    app.incoming.registerForPush();
    app.pushTags.removeStale();
    app.gotoScene(scene::veskinitiate, Effect::Fade, 200ms);
}

App::~App() {
    engine_.scenes.close();
}

}  // namespace quimbly
