/*
 * Reads JSON of unknown shape by answering a mismatch with null, an empty list or the fallback.
 * `parseJson` mends and bounds the text once on the way in. The look-ups then return references
 * into the value they were given, or to shared constants, so a result must not outlive that value.
 */
#include "engine/util/json.h"

#include <cmath>

#include "engine/util/strings.h"

namespace quimbly {
namespace {

// Copying and writing a value recurse, so its depth is bounded once, on the way in.
constexpr int kMaxDepth = 64;
const Json kNull;

// Counts levels of arrays and objects: with a depth of 64, a 64th level passes and a 65th is too
// deep, even if empty. The search stops there, so its own recursion is bounded too.
bool deeperThan(const Json& value, int depth) {
    if (!value.is_structured()) return false;
    return depth == 0 || std::any_of(value.begin(), value.end(),
                                     [&](const Json& inner) { return deeperThan(inner, depth - 1); });
}

}  // namespace

Json parseJson(std::string_view text) {
    // With exceptions switched off, a failed parse comes back as a discarded value.
    Json value = Json::parse(validUtf8(text), nullptr, false);
    if (value.is_discarded() || deeperThan(value, kMaxDepth)) return {};
    return value;
}

std::string writeJson(const Json& value) {
    // The replacing handler matters for strings that are not valid UTF-8, on which `dump` would
    // otherwise throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json& member(const Json& value, std::string_view key) {
    const auto found = value.find(key);
    return found == value.end() ? kNull : *found;
}

const Json& element(const Json& value, size_t index) {
    return value.is_array() && index < value.size() ? value[index] : kNull;
}

const Json::array_t& elements(const Json& value) {
    static const Json::array_t kNone;
    return value.is_array() ? value.get_ref<const Json::array_t&>() : kNone;
}

std::string textOr(const Json& value, std::string_view fallback) {
    return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

std::string idOr(const Json& value, std::string_view fallback) {
    // The number 42 gives "42", while 42.0 is a float and gives the fallback.
    return value.is_number_integer() ? value.dump() : textOr(value, fallback);
}

std::string boundedText(const Json& value, size_t longest, std::string_view fallback) {
    return firstBytes(value.is_string() ? std::string_view(value.get_ref<const std::string&>()) : fallback,
                      longest);
}

std::string boundedId(const Json& value, size_t longest, std::string_view fallback) {
    return value.is_number_integer() ? value.dump() : boundedText(value, longest, fallback);
}

std::optional<int64_t> wholeNumber(const Json& value) {
    // Well inside 64 bits, so that sums and differences of what was read cannot overflow.
    constexpr double kLimit = 1e18;
    // Tested before the conversion, which has no valid result for a number such as 1e19. Halves
    // round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!value.is_number() || std::abs(value.get<double>()) > kLimit) return std::nullopt;
    return value.is_number_float() ? std::llround(value.get<double>()) : value.get<int64_t>();
}

}  // namespace quimbly
