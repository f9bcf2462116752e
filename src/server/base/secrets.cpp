/*
 * Makes random ids, digests and signed tokens. Random text comes from randomText, which draws its
 * bytes from the Runtime, and digests and signatures come from hexDigest. A token is subject,
 * expiry and signature joined by full stops; subjectOf signs the first two again to check the
 * third, so no record of issued tokens is needed.
 */
#include "server/base/secrets.h"

#include <array>

#include <fmt/core.h>
#include <sodium.h>

#include "server/base/text.h"

namespace quimbly::server {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kAlphanumeric = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
/// No number starts with one of these, not even "inf" or "nan".
constexpr std::string_view kIdInitials = "ABCDEFGHJKLMOPQRSTUVWXYZabcdefghjklmopqrstuvwxyz";

std::string randomText(Runtime& runtime, std::string_view alphabet, size_t length) {
    // Bytes from here up are thrown away, as they would favour the first letters. With 62 letters,
    // 256 % 62 is 8, so 248 to 255 are dropped and each letter is left with four byte values.
    const size_t unbiasedBelow = 256 - 256 % alphabet.size();
    std::string text;
    while (text.size() < length) {
        std::array<unsigned char, 32> bytes{};
        runtime.fillRandom(bytes);
        for (const unsigned char byte : bytes) {
            if (byte < unbiasedBelow && text.size() < length) text += alphabet[byte % alphabet.size()];
        }
    }
    return text;
}

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Gives 64 hex digits for a digest of 32 bytes. An empty key makes it a plain hash.
std::string hexDigest(std::string_view text, std::string_view key) {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), bytesOf(text), text.size(), bytesOf(key), key.size());
    std::array<char, 2 * crypto_generichash_BYTES + 1> hex{};
    return sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
}

}  // namespace

std::string randomHex(Runtime& runtime, size_t digits) {
    return randomText(runtime, kHexDigits, digits);
}

std::string randomAlphanumeric(Runtime& runtime, size_t length) {
    return randomText(runtime, kAlphanumeric, length);
}

std::string randomUuid(Runtime& runtime) {
    std::string uuid = randomHex(runtime, 36);
    // Overwrites random digits with the fixed marks of a version 4 UUID, so the length stays 36.
    uuid[8] = uuid[13] = uuid[18] = uuid[23] = '-';
    uuid[14] = '4';
    uuid[19] = randomText(runtime, "89ab", 1).front();
    return uuid;
}

std::string newObjectId(Runtime& runtime) {
    const std::string initial = randomText(runtime, kIdInitials, 1);
    return initial + randomAlphanumeric(runtime, 9);
}

bool sameSecret(std::string_view given, std::string_view expected) {
    // Different lengths end the comparison at once, which also keeps sodium_memcmp within both
    // texts.
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

std::string fingerprint(std::string_view token) {
    return hexDigest(token, "");
}

std::string toBase64(std::string_view bytes) {
    // The length counts the closing null, which is dropped below: 3 bytes need 4 characters and
    // the null, so 5.
    std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytesOf(bytes), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

// Hashing the purpose under the key gives each purpose a signing key of its own, so a token made
// for one fails with another.
TokenSigner::TokenSigner(std::string_view key, std::string_view purpose) : key_(hexDigest(purpose, key)) {}

std::string TokenSigner::issue(std::string_view subject, Time expiry) const {
    return sign(fmt::format("{}.{}", subject, unixSeconds(expiry)));
}

std::optional<std::string> TokenSigner::subjectOf(std::string_view token, Time now) const {
    const auto parts = split(token, ".");
    // A subject with a full stop would give more than three parts and fail here.
    if (parts.size() != 3 || !sameSecret(token, sign(parts[0] + "." + parts[1]))) return std::nullopt;
    // An expiry that is no number counts as 0. A token that expires at second 1000 is good at 999
    // and refused at 1000.
    if (parseNumber(parts[1]).value_or(0) <= unixSeconds(now)) return std::nullopt;
    return parts[0];
}

std::string TokenSigner::sign(const std::string& claim) const {
    return claim + "." + hexDigest(claim, key_);
}

}  // namespace quimbly::server
