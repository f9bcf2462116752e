#pragma once

#include <string_view>

#include "server/base/context.h"
#include "server/realtime/channels.h"

namespace quimbly::server {

/// The clock and the channels, under /realtime. It never waits for a worker.
class RealtimeService {
public:
    explicit RealtimeService(Context& context);

private:
    void publish(const Call& call, std::string_view message);
    void subscribe(const Call& call);

    const Keys& keys_;
    Channels channels_;
};

}  // namespace quimbly::server
