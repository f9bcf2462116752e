#include "core/names.h"

#include <algorithm>

#include <boost/url/encode.hpp>
#include <boost/url/grammar/alnum_chars.hpp>

#include "core/records/people.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

std::string withEllipsis(const std::string& kept, std::string_view whole) {
    return kept.size() < whole.size() ? kept + "..." : kept;
}

}  // namespace

std::pair<std::string, std::string> splitStr(std::string_view text, std::string_view separator) {
    if (text.empty()) return {kNone, kNone};
    const size_t at = text.find(separator);
    if (at == std::string_view::npos || at == text.size() - 1) return {std::string(text), kNone};
    if (at == 0) return {std::string(text.substr(1)), kNone};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + separator.size()))};
}

std::string strUrlEncode(std::string_view text) {
    const std::string encoded =
        boost::urls::encode(replaceAll(text, "\n", "\r\n"), boost::urls::grammar::alnum_chars);
    return replaceAll(encoded, "%20", "+");
}

bool isValidEmail(std::string_view text) {
    return text.size() > 2 && std::ranges::count(text, '@') == 1 &&
           text.find('.', text.find('@')) != std::string_view::npos;
}

std::string trimText(std::string_view text, size_t limit) {
    return text.size() > limit ? cutAfterBytes(text, limit - 1) : std::string(text);
}

std::string cutAfterBytes(std::string_view text, size_t limit) {
    return withEllipsis(firstBytes(text, limit), text);
}

std::string cutAfterCharacters(std::string_view text, size_t limit) {
    return withEllipsis(firstCharacters(text, limit), text);
}

}  // namespace quimbly
