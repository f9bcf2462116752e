#include "live/channel/outbox.h"

#include "engine/util/json.h"

namespace quimbly::live {
namespace {

constexpr Millis kRetryDelay = 500ms;
/// A link that is down for longer has lost the partner for now. The message is then given up and the next one
/// tried, so that a dead link keeps no outbox for as long as the app runs.
constexpr Millis kLongestRetrying = 1min;

}  // namespace

void Outbox::open() {
    open_ = true;
    publishNext();
}

void Outbox::post(const std::vector<Element>& batch) {
    for (const Element& element : batch) {
        while (waiting_.empty() || !waiting_.back().append(element)) waiting_.emplace_back();
    }
    publishNext();
}

void Outbox::publishNext() {
    if (!open_ || inFlight_ || waiting_.empty()) return;
    inFlight_ = {std::move(waiting_.front()), ++msgnr_, timers_.now()};
    waiting_.pop_front();
    publishInFlight();
}

void Outbox::publishInFlight() {
    connection_.publish(channel_, inFlight_->message.toJson(inFlight_->msgnr),
                        [self = shared_from_this()](Published result) { self->published(result); });
}

void Outbox::published(Published result) {
    // What gathers meanwhile waits behind it, so that the order holds.
    if (result == Published::Failed && timers_.now() - inFlight_->firstTry < kLongestRetrying) {
        timers_.systemAfter(kRetryDelay, [self = shared_from_this()] { self->publishInFlight(); });
        return;
    }
    inFlight_.reset();
    publishNext();
}

}  // namespace quimbly::live
