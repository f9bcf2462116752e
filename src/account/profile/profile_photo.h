#pragma once

#include "core/context.h"

namespace quimbly::account {

/// Takes the user's photo, stores it on the device and uploads it. `uploaded` gets its path on the file
/// server while `visit` lasts; once that has ended, the path goes straight into the profile.
void doPicture(Context& app, const Lifetime& visit, std::function<void(std::string path)> uploaded);

}  // namespace quimbly::account
