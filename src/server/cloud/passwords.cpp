#include "server/cloud/passwords.h"

#include <array>
#include <stdexcept>

#include <sodium.h>

#include "server/base/offload.h"
#include "server/base/sender.h"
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

std::string hashNow(const std::string& password, bool cheap) {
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
}

bool matches(const std::string& password, const std::string& hash) {
    return crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace

Passwords::Passwords(Runtime& runtime, bool cheap)
    : cheap_(cheap),
      nobodysHash_(hashNow("nobody", cheap)),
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
