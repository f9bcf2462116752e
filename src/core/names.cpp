/*
 * Prepares names and other short texts for display, queries and storage. `shownName` drops
 * characters that cannot be seen or that turn the text's direction, and `isolated` builds on it to
 * set a name safely inside other text. The cutting functions share one rule for the ellipsis and
 * differ in what they count.
 */
#include "core/names.h"

#include <algorithm>
#include <iterator>

#include <utf8.h>

#include <boost/url/encode.hpp>
#include <boost/url/grammar/alnum_chars.hpp>

#include "core/records/people.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

std::string withEllipsis(const std::string& kept, std::string_view whole) {
    return kept.size() < whole.size() ? kept + "..." : kept;
}

/// Marks that change the direction of text, and characters that take no room or look like none.
bool isHidden(char32_t c) {
    // Tabs and line breaks count as hidden too. The range from 0x2060 takes in the isolate marks
    // 0x2068 and 0x2069, so a name cannot close the isolate that `isolated` puts round it. The two
    // joiners fall in the range from 0x200B, and `shownName` lets them back in where they have a
    // use.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F ||
           c == 0x1160 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0x3164 || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool isJoiner(char32_t c) {
    // The zero width non-joiner and joiner, which some scripts and combined emoji need.
    return c == 0x200C || c == 0x200D;
}

}  // namespace

std::string shownName(std::string_view name) {
    // The text is made valid first because `utf8to32` throws on malformed bytes.
    const std::u32string letters = utf8::utf8to32(validUtf8(name));
    std::string shown;
    for (size_t i = 0; i < letters.size(); ++i) {
        const char32_t c = letters[i];
        // A joiner stays only between two visible characters outside ASCII: between two emoji it
        // is kept, between "a" and "b" it is dropped. Of two in a row both go, as each has a
        // hidden neighbour.
        const bool joins = isJoiner(c) && i > 0 && i + 1 < letters.size() && letters[i - 1] > 0x7F &&
                           !isHidden(letters[i - 1]) && letters[i + 1] > 0x7F && !isHidden(letters[i + 1]);
        if (!isHidden(c) || joins) utf8::append(c, std::back_inserter(shown));
    }
    return shown;
}

std::string isolated(std::string_view name) {
    // First strong isolate and pop directional isolate: the name takes its own direction from within.
    return "\u2068" + shownName(name) + "\u2069";
}

std::pair<std::string, std::string> splitStr(std::string_view text, std::string_view separator) {
    if (text.empty()) return {kNone, kNone};
    const size_t at = text.find(separator);
    // With "=" as separator, "a=b=c" gives "a" and "b=c", "=b" gives "b" and `kNone`, and "a="
    // comes back whole with `kNone`.
    if (at == std::string_view::npos || at == text.size() - 1) return {std::string(text), kNone};
    if (at == 0) return {std::string(text.substr(1)), kNone};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + separator.size()))};
}

std::string strUrlEncode(std::string_view text) {
    const std::string encoded =
        boost::urls::encode(replaceAll(text, "\n", "\r\n"), boost::urls::grammar::alnum_chars);
    // A plus in the text is "%2B" by now, so each "+" made here means a space: "R&B mix" becomes
    // "R%26B+mix".
    return replaceAll(encoded, "%20", "+");
}

bool isValidEmail(std::string_view text) {
    return text.size() > 2 && std::ranges::count(text, '@') == 1 &&
           text.find('.', text.find('@')) != std::string_view::npos;
}

std::string trimText(std::string_view text, size_t limit) {
    // A text of exactly `limit` bytes stays whole. With a limit of 10, one of 11 bytes keeps at
    // most 9 and gains three dots, so the result can be 12 long. `limit` must be at least 1, as
    // the subtraction is unsigned.
    return text.size() > limit ? cutAfterBytes(text, limit - 1) : std::string(text);
}

std::string cutAfterBytes(std::string_view text, size_t limit) {
    return withEllipsis(firstBytes(text, limit), text);
}

std::string cutAfterCharacters(std::string_view text, size_t limit) {
    // Three "é" take six bytes, so a limit of 4 leaves them whole here, while `cutAfterBytes`
    // would cut them.
    return withEllipsis(firstCharacters(text, limit), text);
}

}  // namespace quimbly
