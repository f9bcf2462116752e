/*
 * Shares one worker among parties by round robin: `waiting_` holds a queue for each party, and
 * `turns_` the order in which parties are served. A piece leaves its queue when `startNext` hands
 * it to the worker or when its timer gives it up, and a finished piece starts the next. Between
 * calls, a party stands in `turns_` once exactly when its queue exists and is not empty, and
 * `waitingInAll_` is the sum of the queues.
 */
#include "server/base/taking_turns.h"

#include <algorithm>
#include <utility>

namespace quimbly::server {

TakingTurns::~TakingTurns() {
    // The timers hold `this`, so they must not outlive it.
    for (auto& [party, queue] : waiting_) {
        for (Piece& piece : queue) {
            if (piece.expiry) piece.expiry();
        }
    }
}

bool TakingTurns::submit(const std::string& party, std::function<void()> work, std::function<void()> done,
                         std::function<void()> late) {
    auto& queue = waiting_[party];
    if (queue.size() >= bounds_.mostPerParty || waitingInAll_ >= bounds_.mostInAll) {
        // Looking up a new party made an empty queue, which must not stay behind.
        if (queue.empty()) waiting_.erase(party);
        return false;
    }
    const uint64_t id = nextId_++;
    // The timer knows its piece by id, as the piece moves about and may have started by then.
    Cancel expiry = runtime_.after(bounds_.longestWait, [this, party, id] { giveUp(party, id); });
    enqueue(party, {id, std::move(work), std::move(done), std::move(late), std::move(expiry)});
    return true;
}

void TakingTurns::carryOn(const std::string& party, std::function<void()> work, std::function<void()> done) {
    enqueue(party, {nextId_++, std::move(work), std::move(done), {}, {}});
}

void TakingTurns::enqueue(const std::string& party, Piece piece) {
    auto& queue = waiting_[party];
    // With a1, a2, a3 and then b1 waiting, the order is a1, b1, a2, a3.
    if (queue.empty()) turns_.push_back(party);
    queue.push_back(std::move(piece));
    ++waitingInAll_;
    startNext();
}

void TakingTurns::startNext() {
    while (running_ < bounds_.atOnce && !turns_.empty()) {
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
        if (piece.expiry) piece.expiry();
        ++running_;
        runtime_.offload(worker_, std::move(piece.work), [this, done = std::move(piece.done)] {
            --running_;
            // The next piece starts first, so that the worker is not idle while this one is answered.
            startNext();
            done();
        });
    }
}

void TakingTurns::giveUp(const std::string& party, uint64_t id) {
    const auto found = waiting_.find(party);
    if (found == waiting_.end()) return;
    auto& queue = found->second;
    const auto piece = std::ranges::find(queue, id, &Piece::id);
    if (piece == queue.end()) return;
    // Moved out first, as erasing destroys the piece.
    const std::function<void()> late = std::move(piece->late);
    queue.erase(piece);
    --waitingInAll_;
    if (queue.empty()) {
        waiting_.erase(found);
        // A party left here without a queue would make `at` throw in `startNext`.
        std::erase(turns_, party);
    }
    late();
}

}  // namespace quimbly::server
