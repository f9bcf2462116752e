#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "server/runtime.h"

namespace quimbly::server {

/// Work for one worker, a few pieces at a time, taken in turns from each party that has some waiting. However
/// much one party queues, another's next piece waits behind at most one piece of each other party; and a
/// piece that has waited too long is given up, so that a crowd delays nobody by more than that.
class TakingTurns {
public:
    struct Bounds {
        size_t mostPerParty;
        size_t mostInAll;
        /// How many pieces run at once.
        size_t atOnce = 1;
        std::chrono::milliseconds longestWait;
    };

    TakingTurns(Runtime& runtime, Runtime::Worker worker, Bounds bounds)
        : runtime_(runtime), worker_(worker), bounds_(bounds) {}
    ~TakingTurns();
    TakingTurns(const TakingTurns&) = delete;
    TakingTurns& operator=(const TakingTurns&) = delete;

    /// Runs `work` on the worker when it is the party's turn, and then `done` on the router's thread; or,
    /// when it has not started within the longest wait, only `late`. False, with nothing queued, when the
    /// party or everybody has as much waiting as is allowed.
    bool submit(const std::string& party, std::function<void()> work, std::function<void()> done,
                std::function<void()> late);
    /// Queues the next piece of something that one of the party's pieces began, from that piece's `done`, for
    /// when what has been done cannot be taken back. It takes the party's turn like any other, but is never
    /// given up and never refused. It counts against the bounds of what is submitted after it, so that the
    /// pieces waiting are never more than `atOnce` past each bound.
    void carryOn(const std::string& party, std::function<void()> work, std::function<void()> done);

private:
    struct Piece {
        uint64_t id;
        std::function<void()> work, done, late;
        /// Nothing for a piece that is never given up.
        Cancel expiry;
    };

    void enqueue(const std::string& party, Piece piece);
    void startNext();
    void giveUp(const std::string& party, uint64_t id);

    Runtime& runtime_;
    Runtime::Worker worker_;
    Bounds bounds_;
    std::unordered_map<std::string, std::deque<Piece>> waiting_;
    /// The parties with work waiting, in the order of their next turn.
    std::deque<std::string> turns_;
    size_t waitingInAll_ = 0;
    size_t running_ = 0;
    uint64_t nextId_ = 0;
};

}  // namespace quimbly::server
