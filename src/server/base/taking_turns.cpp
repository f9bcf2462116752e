#include "server/base/taking_turns.h"

#include <utility>

namespace quimbly::server {

bool TakingTurns::submit(const std::string& party, std::function<void()> work, std::function<void()> done) {
    auto& queue = waiting_[party];
    if (queue.size() >= mostPerParty_ || waitingInAll_ >= mostInAll_) {
        if (queue.empty()) waiting_.erase(party);
        return false;
    }
    if (queue.empty()) turns_.push_back(party);
    queue.push_back({std::move(work), std::move(done)});
    ++waitingInAll_;
    if (!busy_) startNext();
    return true;
}

void TakingTurns::startNext() {
    busy_ = !turns_.empty();
    if (!busy_) return;
    const std::string party = std::move(turns_.front());
    turns_.pop_front();
    auto& queue = waiting_.at(party);
    Piece piece = std::move(queue.front());
    queue.pop_front();
    --waitingInAll_;
    if (queue.empty()) {
        waiting_.erase(party);
    } else {
        turns_.push_back(party);
    }
    runtime_.offload(worker_, std::move(piece.work), [this, done = std::move(piece.done)] {
        // The next piece starts first, so that the worker is not idle while this one is answered.
        startNext();
        done();
    });
}

}  // namespace quimbly::server
