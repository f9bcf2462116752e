#include "app/app.h"

#include "core/config.h"

namespace quimbly {

struct Context {};

App::App(Device& device, Settings) : engine_(device, config::contentArea(device.info.screenPixels)) {}

App::~App() = default;

}  // namespace quimbly
