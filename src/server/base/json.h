#pragma once

#include <optional>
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

Response jsonResponse(const Json& body, int status = 200);

}  // namespace quimbly::server
