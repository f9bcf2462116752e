#pragma once

#include "engine/device/device.h"
#include "engine/display/stage.h"
#include "engine/network.h"
#include "engine/scenes.h"
#include "engine/util/random.h"
#include "engine/util/signal.h"

namespace quimbly {

enum class AppEvent { Start, Suspend, Resume };

/// A 2D phone engine on one thread. It drives itself from the device's clock: a frame is a fixed step of
/// 1/60 s, whatever the display does.
class Engine {
public:
    Engine(Device& device, Size content);

    Device& device;
    Timers timers;
    Random random;
    Network network;
    Stage stage;

    /// Every frame, after the scene and the transitions have moved on: the time for controls to lay out.
    Signal<> frameEnding;
    /// The stage is ready to be painted.
    Signal<> frameEnded;
    /// These two are raised by the device.
    Signal<AppEvent> appEvents;
    Signal<> shaken;

    Scenes scenes;
    /// Lies above the scenes and stays when they change.
    const Group overlay;

private:
    void scheduleFrame();
    void runFrame();

    int64_t frames_ = 0;
};

}  // namespace quimbly
