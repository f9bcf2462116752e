#pragma once

#include <string>
#include <string_view>

namespace quimbly {

/// The texts before and after the first `separator`; "-" stands for a part that is not there.
std::pair<std::string, std::string> splitStr(std::string_view text, std::string_view separator);

/// The form used in the music services' queries: "+" for a blank, and everything but letters and digits
/// percent-encoded.
std::string strUrlEncode(std::string_view text);

/// A name as it is shown, without the characters that turn the text around them or that cannot be seen:
/// with those, one name can pass for another. A joiner stays between two letters that are not ASCII, where
/// emoji and some scripts need it.
std::string shownName(std::string_view name);
/// A name as it is put into a sentence of the app's own: shown as above, and set apart, so that whatever
/// script it is in, the words around it keep their order.
std::string isolated(std::string_view name);

/// One "@" with a "." somewhere after it.
bool isValidEmail(std::string_view text);

// Three ways of shortening a text with "...". None of them splits a character.

/// A text of more than `limit` bytes keeps `limit` - 1 of them.
std::string trimText(std::string_view text, size_t limit);
std::string cutAfterBytes(std::string_view text, size_t limit);
std::string cutAfterCharacters(std::string_view text, size_t limit);

}  // namespace quimbly
