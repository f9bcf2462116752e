#pragma once

#include <memory>

#include "clients/settings.h"
#include "engine/engine.h"

namespace quimbly {

struct Context;

/// One phone's Quimbly, from launch to close. It runs by itself on the device's clock; the device feeds it
/// input through `engine()`, and must outlive it.
class App {
public:
    App(Device& device, Settings settings);
    ~App();

    Engine& engine() { return engine_; }
    Context& context() { return *context_; }

private:
    Engine engine_;
    std::unique_ptr<Context> context_;
};

}  // namespace quimbly
