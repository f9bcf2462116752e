#include "server/cloud/passwords.h"

#include <array>
#include <stdexcept>

#include <sodium.h>

#include "server/base/offload.h"

namespace quimbly::server {
namespace {

void requireAwaited(const Exchange& call) {
    if (!call.awaited()) throw Refusal{};
}

}  // namespace

void Passwords::hash(const Call& call, std::string password, std::function<void(std::string)> then) {
    const auto work = [call, password = std::move(password), cheap = cheap_] {
        requireAwaited(*call);
        const auto passes =
            cheap ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
        const auto memory =
            cheap ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
        // The salt is the library's own, not the runtime's. No answer depends on it, so a seed still replays.
        std::array<char, crypto_pwhash_argon2id_STRBYTES> hash{};
        if (crypto_pwhash_argon2id_str(hash.data(), password.data(), password.size(), passes, memory) != 0) {
            throw std::runtime_error("no memory for a password hash");
        }
        return std::string(hash.data());
    };
    offload(runtime_, Runtime::Worker::Hashing, call, work, std::move(then));
}

void Passwords::verify(const Call& call, std::string password, std::string hash,
                       std::function<void(bool)> then) {
    const auto work = [call, password = std::move(password), hash = std::move(hash)] {
        requireAwaited(*call);
        return crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    };
    offload(runtime_, Runtime::Worker::Hashing, call, work, std::move(then));
}

}  // namespace quimbly::server
