#pragma once

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "server/runtime.h"

namespace quimbly::server {

/// Work for one worker, one piece at a time, taken in turns from each party that has some waiting. However
/// much one party queues, another's next piece waits behind at most one piece of each other party.
class TakingTurns {
public:
    TakingTurns(Runtime& runtime, Runtime::Worker worker, size_t mostPerParty, size_t mostInAll)
        : runtime_(runtime), worker_(worker), mostPerParty_(mostPerParty), mostInAll_(mostInAll) {}

    /// Runs `work` on the worker when it is the party's turn, and then `done` on the router's thread. False,
    /// with nothing queued, when the party or everybody has as much waiting as is allowed.
    bool submit(const std::string& party, std::function<void()> work, std::function<void()> done);

private:
    struct Piece {
        std::function<void()> work, done;
    };

    void startNext();

    Runtime& runtime_;
    Runtime::Worker worker_;
    size_t mostPerParty_, mostInAll_;
    std::unordered_map<std::string, std::deque<Piece>> waiting_;
    /// The parties with work waiting, in the order of their next turn.
    std::deque<std::string> turns_;
    size_t waitingInAll_ = 0;
    bool busy_ = false;
};

}  // namespace quimbly::server
