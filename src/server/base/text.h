#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quimbly::server {

/// The text in lower case, in any script, for comparisons that ignore case.
std::string foldCase(std::string_view text);

/// The non-empty pieces between any of the separators.
std::vector<std::string> split(std::string_view text, std::string_view separators);

/// The value of a text that holds digits and nothing else.
std::optional<int64_t> parseNumber(std::string_view text);

bool hasControlCharacter(std::string_view text);

/// As in "2031-05-17T09:30:00.250Z".
std::string isoTime(std::chrono::system_clock::time_point time);

int64_t unixSeconds(std::chrono::system_clock::time_point time);

}  // namespace quimbly::server
