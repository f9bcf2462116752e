#pragma once

#include <filesystem>

#include "server/base/context.h"

namespace quimbly::server {

/// Serves the sample pictures, covers and tunes in the folder, under /demo.
void addDemoAssets(Context& context, const std::filesystem::path& folder);

}  // namespace quimbly::server
