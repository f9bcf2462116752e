#pragma once

#include <functional>
#include <string>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Argon2id, on the hashing worker. Nothing is hashed for a caller who has hung up meanwhile.
class Passwords {
public:
    /// `cheap` hashes protect nothing, and are for tests.
    Passwords(Runtime& runtime, bool cheap) : runtime_(runtime), cheap_(cheap) {}

    void hash(const Call& call, std::string password, std::function<void(std::string hash)> then);
    void verify(const Call& call, std::string password, std::string hash, std::function<void(bool)> then);

private:
    Runtime& runtime_;
    bool cheap_;
};

}  // namespace quimbly::server
