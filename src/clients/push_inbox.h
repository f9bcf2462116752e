#pragma once

#include <map>

#include "clients/push_client.h"
#include "engine/engine.h"

namespace quimbly {

struct Notification {
    std::optional<int> badge;
    std::string sound;
    std::map<std::string, std::string> custom;
};

/// A desktop has no system push channel, so it long-polls the push service with its device token, and
/// reconnects by itself.
class PushInbox {
public:
    using Handler = std::function<void(const Notification&)>;

    PushInbox(Engine& engine, const Settings& settings, PushClient& push)
        : engine_(engine), settings_(settings), push_(push) {}

    /// Registers the device and listens for the rest of the run.
    void open(std::string token, Handler handler);

private:
    void registerAndPoll();
    void poll();
    void received(const HttpResponse& response);

    Engine& engine_;
    const Settings& settings_;
    PushClient& push_;
    std::string token_;
    Handler handler_;
    std::optional<int64_t> cursor_;
    int failures_ = 0;
};

}  // namespace quimbly
