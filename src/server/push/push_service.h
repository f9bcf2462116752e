#pragma once

#include <memory>

#include "server/base/context.h"
#include "server/base/recent_events.h"
#include "server/base/taking_turns.h"
#include "server/push/inboxes.h"

namespace quimbly::server {

struct PushUnderWay;

/// Devices, their tags and badges, and the delivery of notifications, under /push.
class PushService {
public:
    explicit PushService(Context& context);

private:
    /// Behind the application's id, and for a `sender` also behind its secret.
    void route(std::string_view method, std::string_view pattern, Router::Handler handler,
               bool sender = false);
    void registerDevice(const Call& call);
    void send(const Call& call);
    void sendOn(const Call& call, const std::shared_ptr<PushUnderWay>& push);
    void poll(const Call& call);
    void holdOrRefuse(const std::string& device, std::optional<int64_t> after, const Call& call);

    Context& context_;
    Inboxes inboxes_;
    RecentEvents newDevices_;  ///< by the address that they came from
    TakingTurns turns_;        ///< of pushes on the disk
};

}  // namespace quimbly::server
