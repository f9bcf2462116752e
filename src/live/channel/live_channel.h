#pragma once

#include "engine/scope.h"
#include "engine/util/signal.h"
#include "live/channel/outbox.h"
#include "live/protocol/channel_names.h"

namespace quimbly::live {

/// The connection to the partner for one visit: batches on the way out, ordered elements on the way in.
class LiveChannel {
public:
    /// Subscribes and starts the send loop. Without names nothing comes in or goes out.
    LiveChannel(RealtimeClient& connection, Timers& timers, const Scope& visit,
                std::optional<ChannelNames> names);
    ~LiveChannel();

    /// The partner's first message has arrived; its elements follow.
    Signal<> partnerHeard;
    Signal<const Element&> received;
    /// The send loop is about to send a batch: the last chance to add to it.
    Signal<> sending;
    Signal<> sent;

    /// Until this is called, batches are dropped instead of published.
    void startPublishing() { publishing_ = true; }
    /// The element goes out within 40 ms.
    void append(Element element) { batch_.push_back(std::move(element)); }
    void flushBatch();

private:
    void mainSend();
    void processincoming(const Json& message);

    RealtimeClient& connection_;
    const Scope& visit_;
    std::optional<ChannelNames> names_;
    std::shared_ptr<Outbox> outbox_;
    std::vector<Element> batch_;
    std::optional<int64_t> lastAccepted_;
    bool publishing_ = false;
    bool heard_ = false;
};

}  // namespace quimbly::live
