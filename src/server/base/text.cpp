/*
 * Helpers for text and time that keep nothing between calls but the locale for folding case, which
 * is made once, on first use.
 */
#include "server/base/text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cwctype>
#include <iterator>

#include <fmt/chrono.h>
#include <utf8cpp/utf8.h>

namespace quimbly::server {

std::string foldCase(std::string_view text) {
    // Stored keys are made with this, so it must not follow the locale that the server is started in.
    static const locale_t kUnicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    std::string folded;
    // `utf8to32` throws on malformed UTF-8, so bad bytes are replaced before it sees them.
    for (const char32_t letter : utf8::utf8to32(utf8::replace_invalid(text))) {
        utf8::append(kUnicode ? towlower_l(letter, kUnicode) : std::towlower(letter),
                     std::back_inserter(folded));
    }
    return folded;
}

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        // Steps over the separator: "a,,b" gives "a" at 0, nothing at 2 and "b" at 3.
        start = end + 1;
    }
    return pieces;
}

std::optional<int64_t> parseNumber(std::string_view text) {
    int64_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // `from_chars` accepts a minus sign, hence the last test. An empty text or one past 64 bits
    // sets the error, and "12a" stops before the end.
    if (error != std::errc() || stop != end || text.starts_with('-')) return std::nullopt;
    return value;
}

bool hasControlCharacter(std::string_view text) {
    // As signed values, the bytes of UTF-8 letters would be negative and count as below a space.
    return std::ranges::any_of(text, [](unsigned char byte) { return byte < ' ' || byte == 0x7F; });
}

std::string isoTime(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch());
    // Three digits keep 50 ms as ".050"; 1500 ms after the epoch gives "1970-01-01T00:00:01.500Z".
    return fmt::format("{:%FT%T}.{:03}Z", fmt::gmtime(unixSeconds(time)), sinceEpoch.count() % 1000);
}

int64_t unixSeconds(std::chrono::system_clock::time_point time) {
    return std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace quimbly::server
