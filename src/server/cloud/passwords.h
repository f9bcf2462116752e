#pragma once

#include <functional>
#include <string>

#include "server/base/exchange.h"
#include "server/base/taking_turns.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Argon2id, on the hashing worker. Nothing is hashed for a caller who has hung up meanwhile. Senders take
/// turns, so that one who sends hundreds of passwords delays somebody else by one hash, and a sender who has
/// too many waiting is refused.
class Passwords {
public:
    /// `cheap` hashes protect nothing, and are for tests.
    Passwords(Runtime& runtime, bool cheap);

    void hash(const Call& call, std::string password, std::function<void(std::string hash)> then);
    void verify(const Call& call, std::string password, std::string hash, std::function<void(bool)> then);

private:
    template <class Work, class Then>
    void enqueue(const Call& call, Work work, Then then);

    bool cheap_;
    TakingTurns turns_;
};

}  // namespace quimbly::server
