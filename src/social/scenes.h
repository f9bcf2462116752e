#pragma once

namespace quimbly {
struct Context;
}

namespace quimbly::social {

/// Makes this layer's screens known by their names.
void addScenes(Context& app);

}  // namespace quimbly::social
