/*
 * Gathers outgoing elements into batches that a repeating timer hands to the outbox, and passes
 * incoming elements on to listeners. The loop runs even without names or before publishing starts,
 * so that batches are emptied and do not pile up.
 */
#include "live/channel/live_channel.h"

namespace quimbly::live {
namespace {

constexpr Millis kSendInterval = 40ms;

}  // namespace

LiveChannel::LiveChannel(RealtimeClient& connection, Timers& timers, const Scope& visit,
                         std::optional<ChannelNames> names)
    : connection_(connection),
      visit_(visit),
      names_(std::move(names)),
      outbox_(std::make_shared<Outbox>(connection, timers, names_ ? names_->outgoing : "")) {
    mainSend();
    if (!names_) return;
    // A side speaks only once it listens. Whoever hears it therefore knows that an answer cannot be missed.
    connection_.subscribe(
        names_->incoming,
        {.onMessage = visit.guard([this](const Json& message) { processincoming(message); }),
         .onListening = visit.guard([this] { outbox_->open(); })});
}

LiveChannel::~LiveChannel() {
    if (names_) connection_.unsubscribe(names_->incoming);
}

void LiveChannel::mainSend() {
    // Raised before the flush, so that what listeners append still joins this batch. An empty
    // batch raises nothing.
    if (!batch_.empty()) sending.raise();
    flushBatch();
    visit_.after(kSendInterval, [this] { mainSend(); });
}

void LiveChannel::flushBatch() {
    if (batch_.empty()) return;
    publishing_ ? outbox_->post(batch_) : outbox_->skipNumber();
    // Cleared before sent is raised, so that an element appended by a listener waits for the next
    // batch.
    batch_.clear();
    sent.raise();
}

void LiveChannel::processincoming(const Json& json) {
    const auto message = IncomingMessage::parse(json);
    // Repeats and latecomers are dropped, gaps are not: after 7, another 7 or a 6 is ignored and 9
    // is taken. With nothing accepted yet, any number passes.
    if (!message || message->msgnr <= lastAccepted_) return;
    lastAccepted_ = message->msgnr;
    // A message that is not live leaves heard_ alone, so the first live one still counts.
    if (message->isLive && !std::exchange(heard_, true)) partnerHeard.raise();
    for (const Element& element : message->elements) received.raise(element);
}

}  // namespace quimbly::live
