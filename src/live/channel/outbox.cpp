#include "live/channel/outbox.h"

#include "engine/util/json.h"

namespace quimbly::live {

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
    inFlight_ = true;
    const Json message = waiting_.front().toJson(++msgnr_);
    waiting_.pop_front();
    connection_.publish(channel_, message, [self = shared_from_this()](bool) {
        self->inFlight_ = false;
        self->publishNext();
    });
}

}  // namespace quimbly::live
