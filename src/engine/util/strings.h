#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quimbly {

/// The longest name, title or id that a service or a partner hands over: the cloud database keeps none
/// longer. What is longer is cut there when it is read, so that nothing after it lays out or keeps more.
inline constexpr size_t kLongestText = 254;
/// The longest address, or token, that a service hands over.
inline constexpr size_t kLongestUrl = 2048;

bool isValidUtf8(std::string_view text);
/// Replaces bytes that are not UTF-8 by U+FFFD.
std::string validUtf8(std::string_view text);
std::vector<std::string> characters(std::string_view text);
/// The longest start of `text` that has at most `limit` bytes and splits no character.
std::string firstBytes(std::string_view text, size_t limit);
std::string firstCharacters(std::string_view text, size_t count);

/// These two change the letters A to Z only.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);
/// For showing: also makes capitals of the accented letters of Dutch and Spanish.
std::string capitals(std::string_view text);

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
/// The pieces between the separators, empty ones included. They point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The finite decimal number that is the whole of `text`.
std::optional<double> parseNumber(std::string_view text);

}  // namespace quimbly
