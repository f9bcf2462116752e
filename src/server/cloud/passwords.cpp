#include "server/cloud/passwords.h"

#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <sodium.h>

#include "server/base/offload.h"
#include "server/base/sender.h"
#include "server/base/text.h"
#include "server/cloud/cloud_error.h"

namespace quimbly::server {
namespace {

using namespace std::chrono_literals;

/// A hash takes about a tenth of a second, so a sender's own hashes wait for less than a second.
constexpr size_t kMostWaitingPerSender = 8;
/// Only to bound the memory: a crowd this large is mostly turned away as busy anyway.
constexpr size_t kMostWaiting = 1024;
/// Well within the half minute after which a phone gives up.
constexpr auto kLongestWait = 3s;

void requireAwaited(const Exchange& call) {
    if (!call.awaited()) throw Refusal{};
}

/// Nothing when there is no memory for it.
std::optional<std::string> tryHash(const std::string& password, bool cheap) {
    const auto passes =
        cheap ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const auto memory =
        cheap ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    // The salt is the library's own, not the runtime's. No answer depends on it, so a seed still replays.
    std::array<char, crypto_pwhash_argon2id_STRBYTES> hash{};
    if (crypto_pwhash_argon2id_str(hash.data(), password.data(), password.size(), passes, memory) != 0) {
        return std::nullopt;
    }
    return std::string(hash.data());
}

std::string hashNow(const std::string& password, bool cheap) {
    auto hash = tryHash(password, cheap);
    if (!hash) refuseAsBusy();
    return std::move(*hash);
}

/// What a stored hash says of how it was made: "$argon2id$v=19$m=KIB,t=PASSES,p=1$SALT$HASH", in Base64.
struct StoredHash {
    unsigned passes = 0;
    size_t memory = 0;  ///< in bytes
    std::string salt, hash;
};

std::optional<std::string> fromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::optional<StoredHash> parse(const std::string& stored) {
    const std::vector<std::string> parts = split(stored, "$");
    unsigned kibibytes = 0, passes = 0, lanes = 0;
    if (parts.size() != 5 || parts[0] != "argon2id" || parts[1] != "v=19" ||
        std::sscanf(parts[2].c_str(), "m=%u,t=%u,p=%u", &kibibytes, &passes, &lanes) != 3 || lanes != 1) {
        return std::nullopt;
    }
    auto salt = fromBase64(parts[3]);
    auto hash = fromBase64(parts[4]);
    if (!salt || !hash || salt->size() != crypto_pwhash_argon2id_SALTBYTES || hash->empty())
        return std::nullopt;
    return StoredHash{.passes = passes, .memory = size_t{kibibytes} << 10, .salt = *salt, .hash = *hash};
}

/// Hashes the password as the stored hash was made, rather than through the library's own check: that one
/// fails in the same way for a wrong password and for want of memory, and a want of memory says nothing of
/// the password. Such a login is refused as busy, which costs the account nothing.
bool matches(const std::string& password, const std::string& stored) {
    const std::optional<StoredHash> made = parse(stored);
    if (!made) return false;
    std::string hash(made->hash.size(), '\0');
    if (crypto_pwhash_argon2id(reinterpret_cast<unsigned char*>(hash.data()), hash.size(), password.data(),
                               password.size(), reinterpret_cast<const unsigned char*>(made->salt.data()),
                               made->passes, made->memory, crypto_pwhash_argon2id_ALG_ARGON2ID13) != 0) {
        refuseAsBusy();
    }
    return sodium_memcmp(hash.data(), made->hash.data(), hash.size()) == 0;
}

}  // namespace

Passwords::Passwords(Runtime& runtime, bool cheap)
    : cheap_(cheap),
      nobodysHash_([cheap] {
          auto hash = tryHash("nobody", cheap);
          if (!hash) throw std::runtime_error("no memory for a password hash");
          return std::move(*hash);
      }()),
      turns_(runtime, Runtime::Worker::Hashing,
             {.mostPerParty = kMostWaitingPerSender,
              .mostInAll = kMostWaiting,
              .atOnce = runtime.threadsOf(Runtime::Worker::Hashing),
              .longestWait = kLongestWait}) {}

template <class Work, class Then>
void Passwords::enqueue(const Call& call, Work work, Then then) {
    bool queued = false;
    const auto submit = [&](std::function<void()> run, std::function<void()> done) {
        const auto late = [call] { call->attempt([] { refuseAsBusy(); }); };
        queued = turns_.submit(senderOf(*call), std::move(run), std::move(done), late);
    };
    offloadThrough(submit, call, std::move(work), std::move(then));
    if (!queued) refuse(CloudError::TooManyRequests, "Too many requests.");
}

void Passwords::hash(const Call& call, std::string password, std::function<void(std::string)> then) {
    const auto work = [call, password = std::move(password), cheap = cheap_] {
        requireAwaited(*call);
        return hashNow(password, cheap);
    };
    enqueue(call, work, std::move(then));
}

void Passwords::verify(const Call& call, std::string password, std::string hash,
                       std::function<void(bool)> then) {
    const auto work = [call, password = std::move(password), hash = std::move(hash)] {
        requireAwaited(*call);
        return matches(password, hash);
    };
    enqueue(call, work, std::move(then));
}

void Passwords::verifyNobody(const Call& call, std::string password, std::function<void(bool)> then) {
    verify(call, std::move(password), nobodysHash_, [then = std::move(then)](bool) { then(false); });
}

}  // namespace quimbly::server
