#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "clients/settings.h"
#include "engine/util/geometry.h"

namespace quimbly {

/// Says in one line why the program cannot start as it was asked to.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LaunchOptions {
    Settings settings;
    /// Empty for the default profile.
    std::string profile;
    std::optional<Size> screen;
};

/// Reads the settings file too. Returns nothing after it has printed the help; throws `UsageError`.
std::optional<LaunchOptions> parseCommandLine(int argc, const char* const* argv);

}  // namespace quimbly
