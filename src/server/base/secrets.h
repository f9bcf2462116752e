#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

std::string randomHex(Runtime& runtime, size_t digits);
std::string randomAlphanumeric(Runtime& runtime, size_t length);
std::string randomUuid(Runtime& runtime);

/// Ten letters and digits. Phones tell these from social ids by their not reading as a number.
std::string newObjectId(Runtime& runtime);

/// Compares in a time that does not tell where the two differ.
bool sameSecret(std::string_view given, std::string_view expected);

/// What the store keeps in place of a token, so that a copy of the store signs nobody in.
std::string fingerprint(std::string_view token);

std::string toBase64(std::string_view bytes);

/// Tokens that carry their own proof, and so need no store and outlive a restart.
class TokenSigner {
public:
    /// A token is only good with a signer of the same key and purpose.
    TokenSigner(std::string_view key, std::string_view purpose);

    /// The subject holds no full stop.
    std::string issue(std::string_view subject, Time expiry) const;
    std::optional<std::string> subjectOf(std::string_view token, Time now) const;

private:
    std::string sign(const std::string& claim) const;

    std::string key_;
};

}  // namespace quimbly::server
