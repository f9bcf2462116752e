#pragma once

#include <functional>
#include <string>

#include "server/base/exchange.h"
#include "server/base/taking_turns.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Argon2id, on the hashing worker. Nothing is hashed for a caller who has hung up meanwhile. Senders take
/// turns, so that one who sends hundreds of passwords delays somebody else by one hash; a sender who has too
/// many waiting is refused, and so is a hash that could not start within a few seconds, as the server is then
/// too busy.
class Passwords {
public:
    /// `cheap` hashes protect nothing, and are for tests.
    Passwords(Runtime& runtime, bool cheap);

    void hash(const Call& call, std::string password, std::function<void(std::string hash)> then);
    void verify(const Call& call, std::string password, std::string hash, std::function<void(bool)> then);
    /// Takes as long as `verify` does for a user, for a name that has none, so that the time of the answer
    /// does not tell which names exist. Always false.
    void verifyNobody(const Call& call, std::string password, std::function<void(bool)> then);

private:
    template <class Work, class Then>
    void enqueue(const Call& call, Work work, Then then);

    bool cheap_;
    /// A hash made as every other is, which nothing is ever let in by.
    std::string nobodysHash_;
    TakingTurns turns_;
};

}  // namespace quimbly::server
