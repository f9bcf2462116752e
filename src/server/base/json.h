#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/message.h"

namespace quimbly::server {

using Json = nlohmann::json;

/// Whether the text is JSON, nested no deeper than is safe to copy and to write out.
bool isJson(std::string_view text);

/// The JSON object in a text from outside, if it holds one.
std::optional<Json> parseObject(std::string_view text);

/// Whether any text in it, a name or a value, holds U+0000, which no database column of text takes.
bool holdsNullCharacter(const Json& value);

/// The member of an object; null when there is none, or no object.
const Json& memberOf(const Json& object, std::string_view name);

/// A member that is a text, or a whole number written as one; else empty.
std::string textOf(const Json& object, std::string_view name);

/// What one pass over a JSON object finds of some members at its top, building nothing of the rest: of a name
/// given more than once, the first.
struct TopLevel {
    /// As `textOf` gives them.
    std::map<std::string, std::string, std::less<>> texts;
    /// The least that the measured member, when it is an array, takes as JSON written out again without
    /// spaces: escapes and numbers may take more, never less. 0 for anything else.
    size_t leastLength = 0;
};

/// Stops once it has found the texts and passed the measured member. None when the text breaks off, is no
/// object, or holds what `isJson` or a text of the cloud refuses, before then.
std::optional<TopLevel> scanTopLevel(std::string_view text, std::span<const std::string_view> texts,
                                     std::string_view measured);

Response jsonResponse(const Json& body, int status = 200);

}  // namespace quimbly::server
