#pragma once

#include "server/backend.h"
#include "server/base/url.h"

namespace quimbly::server {

/// Runs the server until SIGINT or SIGTERM, and writes the phones' settings file once it is listening.
/// An empty public address stands for the one it listens on. Throws when it cannot start.
void serve(const ListenAddress& address, BackendOptions options);

}  // namespace quimbly::server
