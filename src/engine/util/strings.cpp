/*
 * Cuts, mends and converts UTF-8 text without regard to the locale. Cuts fall between characters,
 * which are told apart by the bit pattern of their bytes alone. Where characters must be decoded,
 * the text goes through `validUtf8` first, because the library throws on broken input.
 */
#include "engine/util/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include <utf8.h>

namespace quimbly {
namespace {

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Takes at least one byte, even a stray one, so that loops built on it always move on. `start`
// must lie inside the text.
size_t endOfCharacter(std::string_view text, size_t start) {
    size_t end = start + 1;
    while (end < text.size() && continuesCharacter(text[end])) ++end;
    return end;
}

// Works byte by byte, which leaves other characters whole, since all their bytes in UTF-8 lie
// outside the ASCII letters.
std::string shiftLetters(std::string_view text, char first, char last, int offset) {
    std::string result(text);
    for (char& c : result) {
        if (c >= first && c <= last) c = static_cast<char>(c + offset);
    }
    return result;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    return utf8::is_valid(text.begin(), text.end());
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    // The library throws on a text that ends in the middle of a character; the blank keeps it from that.
    const std::string padded = std::string(text) + ' ';
    std::string result;
    utf8::replace_invalid(padded.begin(), padded.end(), std::back_inserter(result));
    result.pop_back();
    return result;
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> result;
    for (size_t start = 0, end = 0; start < text.size(); start = end) {
        end = endOfCharacter(text, start);
        result.emplace_back(text.substr(start, end - start));
    }
    return result;
}

// Steps back to the start of a character that the limit would split: "aé" has three bytes, so a
// limit of 2 falls inside the é, moves to 1 and leaves "a".
std::string firstBytes(std::string_view text, size_t limit) {
    while (limit > 0 && limit < text.size() && continuesCharacter(text[limit])) --limit;
    return std::string(text.substr(0, limit));
}

std::string firstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (; count > 0 && end < text.size(); --count) end = endOfCharacter(text, end);
    return std::string(text.substr(0, end));
}

std::string lowerCase(std::string_view text) {
    return shiftLetters(text, 'A', 'Z', 'a' - 'A');
}

std::string upperCase(std::string_view text) {
    return shiftLetters(text, 'a', 'z', 'A' - 'a');
}

std::string capitals(std::string_view text) {
    std::u32string letters = utf8::utf8to32(validUtf8(upperCase(text)));
    for (char32_t& letter : letters) {
        // These letters lie 32 above their capitals, so é (U+00E9) becomes É (U+00C9). The
        // division sign sits among them but is no letter; ß and ÿ fall outside the range and stay.
        if (letter >= U'à' && letter <= U'þ' && letter != U'÷') letter -= U'à' - U'À';
    }
    return utf8::utf32to8(letters);
}

// Inserted text is not searched again, so replacing "a" by "aa" ends. `from` must not be empty, as
// it would be found at 0 each time without getting further.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (size_t found = 0; (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

// Gives one piece more than there are separators: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty piece. The pieces point into `text`, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t found = 0; (found = text.find(separator)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, found));
        text.remove_prefix(found + 1);
    }
    pieces.push_back(text);
    return pieces;
}

std::optional<double> parseNumber(std::string_view text) {
    double number = 0;
    const char* const end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, number);
    // The number must fill the whole text, so "12px" and " 12" give nothing. `from_chars` also
    // accepts "inf" and "nan", hence the last test.
    if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace quimbly
