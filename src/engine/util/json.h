#pragma once

// Reading JSON that strangers wrote: nothing here throws, whatever the text or the shape.
// This header is heavy; other headers use json_fwd.h.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/util/json_fwd.h"
#include "engine/util/strings.h"

namespace quimbly {

/// Null for a text that is not JSON or is nested absurdly deep.
Json parseJson(std::string_view text);
std::string writeJson(const Json& value);

/// Null when `value` is no object or lacks the key, so that look-ups can be chained.
const Json& member(const Json& value, std::string_view key);
/// Null when `value` is no array or is too short.
const Json& element(const Json& value, size_t index);
/// Empty when `value` is no array.
const Json::array_t& elements(const Json& value);

std::string textOr(const Json& value, std::string_view fallback = {});
/// For ids, which some services send as text and others as whole numbers.
std::string idOr(const Json& value, std::string_view fallback = {});

/// `textOr` and `idOr` for what strangers send: cut to `longest` bytes, splitting no character.
std::string boundedText(const Json& value, size_t longest, std::string_view fallback = {});
std::string boundedId(const Json& value, size_t longest = kLongestText, std::string_view fallback = {});
/// A number rounded to a whole one; nothing for one that does not fit.
std::optional<int64_t> wholeNumber(const Json& value);

}  // namespace quimbly
