#pragma once

#include "server/base/context.h"

namespace quimbly::server {

/// The file server for profile photos. A photo is uploaded under a random name, and then renamed to its
/// owner's object id, where everybody looks for it.
void addFileServer(Context& context);

}  // namespace quimbly::server
