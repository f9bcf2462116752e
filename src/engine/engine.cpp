#include "engine/engine.h"

namespace quimbly {

Engine::Engine(Device& device, Size content)
    : device(device),
      timers(device.clock),
      random(device.info.randomSeed),
      network(device.http, device.files, timers),
      stage(device.graphics, device.files, content),
      scenes(stage, timers),
      overlay(stage.root().addGroup()) {
    scheduleFrame();
}

void Engine::scheduleFrame() {
    // A frame is no whole number of microseconds; this way sixty of them are exactly one second.
    const auto startOf = [](int64_t frame) { return Uptime(1s) * frame / kFramesPerSecond; };
    timers.systemAfter(startOf(frames_ + 1) - startOf(frames_), [this] { runFrame(); });
}

void Engine::runFrame() {
    ++frames_;
    scheduleFrame();
    stage.input().deliverPendingMove();
    scenes.frame();
    if (stage.animator().step()) stage.markChanged();
    frameEnding.raise();
    frameEnded.raise();
}

}  // namespace quimbly
