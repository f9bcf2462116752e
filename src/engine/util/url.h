#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quimbly {

/// Whether `url` is a well-formed http or https address with a host.
bool isWebAddress(std::string_view url);
/// Whether both are web addresses with the same scheme, host and port.
bool sameOrigin(std::string_view first, std::string_view second);
/// Where `reference`, which may be relative, leads from `base`.
std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference);
/// Makes `text` safe as one segment of a path or one value of a query.
std::string percentEncode(std::string_view text);

}  // namespace quimbly
