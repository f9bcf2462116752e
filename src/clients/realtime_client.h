#pragma once

#include <map>
#include <memory>

#include "clients/request_queue.h"
#include "clients/settings.h"
#include "engine/engine.h"
#include "engine/util/json_fwd.h"

namespace quimbly {

/// What became of a message that was published.
enum class Published {
    Sent,
    /// The service will not take it, which sending it again cannot change.
    Refused,
    /// No answer came, or the service could not take it just then: sent again, it may well go through.
    Failed,
};

/// The real-time service: channels and the clock.
class RealtimeClient {
public:
    struct Listener {
        std::function<void(const Json& message)> onMessage;
        /// From now on nothing that is published on the channel is missed. May be empty.
        Callback onListening;
    };

    RealtimeClient(Engine& engine, const Settings& settings);
    ~RealtimeClient();

    /// The service's time in whole seconds; nothing when the request failed.
    void time(std::function<void(std::optional<UnixTime>)> done);

    /// The messages of one channel go out one at a time, in order. A failure is reported, not repeated.
    void publish(const std::string& channel, const Json& message, std::function<void(Published)> done = {});

    /// Listens until `unsubscribe`. A broken poll is resumed where it left off.
    void subscribe(const std::string& channel, Listener listener);
    void unsubscribe(const std::string& channel);

private:
    class Subscription;

    HttpRequest prepare(const std::string& path, Millis timeout) const;

    Engine& engine_;
    const Settings& settings_;
    std::string uuid_;
    std::map<std::string, RequestQueue> publishing_;
    std::map<std::string, std::unique_ptr<Subscription>> subscriptions_;
};

}  // namespace quimbly
