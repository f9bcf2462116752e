/*
 * Sets up what the screens share: a starting state drawn from the device, the advert client with
 * its handler for a missing banner, and the sounds. The server time begins as the phone's own
 * clock and moves to the server's reading once getServerTime succeeds.
 */
#include "core/context.h"

#include <spdlog/spdlog.h>

namespace quimbly {
namespace {

State startState(const Device& device) {
    State state;
    const std::string& language = device.info.language;
    // A language other than these two, such as "de", gets English.
    state.langnr = language == "nl"   ? Language::Dutch
                   : language == "es" ? Language::Spanish
                                      : Language::English;
    state.ios = device.info.platformName != "Android";
    state.serverTime = device.clock.secondsSince1970();
    return state;
}

}  // namespace

Context::Context(Engine& engine, Settings given)
    : engine(engine),
      device(engine.device),
      settings(std::move(given)),
      dim{engine.stage.bounds().width(), engine.stage.bounds().height()},
      state(startState(device)),
      adverts(engine.timers, settings.advertUnit, [this](const std::string& reason) {
          adverts.hide();
          spdlog::info("No advert banner: {}", reason);
      }) {
    device.audio.preload(buttonSound);
    device.audio.preload(recordEndSound);
    device.audio.preload("sounds/notdrop.mp3");
    device.audio.setVolume(kButtonChannel, 0.2);
}

// The new time is stored before done runs, so the callback can rely on it.
void Context::getServerTime(std::function<void(bool)> done) {
    connection.time([this, done = std::move(done)](std::optional<UnixTime> time) {
        if (time) state.serverTime = *time;
        if (done) done(time.has_value());
    });
}

}  // namespace quimbly
