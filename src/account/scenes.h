#pragma once

namespace quimbly {
struct Context;
}

namespace quimbly::account {

/// Makes this layer's screens known by their names.
void addScenes(Context& app);

}  // namespace quimbly::account
