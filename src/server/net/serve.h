#pragma once

#include "server/backend.h"
#include "server/base/url.h"
#include "server/net/answer_room.h"

namespace quimbly::server {

struct NetworkOptions {
    /// Phones behind one address share it. 0 sets no limit, for a proxy in front that sets its own, as every
    /// connection comes from it.
    size_t connectionsPerAddress = 256;
    /// What the answers that their readers have not yet taken may hold, in all.
    AnswerLimits answers;
};

/// Runs the server until SIGINT or SIGTERM, and writes the phones' settings file once it is listening.
/// An empty public address stands for the one it listens on. Throws when it cannot start.
void serve(const ListenAddress& address, BackendOptions options, const NetworkOptions& network = {});

}  // namespace quimbly::server
