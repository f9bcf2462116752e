#pragma once

#include "core/context.h"

namespace quimbly::account {

/// What the screen that took the photo learns while it lasts.
struct PhotoReport {
    /// The photo's path on the file server.
    std::function<void(std::string path)> uploaded;
    /// An upload has begun, or has had its answer, whatever that was.
    std::function<void(bool underWay)> uploading;
};

/// Takes the user's photo, stores it on the device and uploads it. Once `visit` has ended, the path goes
/// straight into the profile instead.
void doPicture(Context& app, const Lifetime& visit, PhotoReport report);

}  // namespace quimbly::account
