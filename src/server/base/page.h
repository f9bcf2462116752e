#pragma once

#include <string>
#include <string_view>

#include "server/message.h"

namespace quimbly::server {

std::string escapeHtml(std::string_view text);

/// A small page for a browser: the title, as text, above the content, which is HTML.
Response pageResponse(std::string_view title, std::string_view content, int status = 200);

}  // namespace quimbly::server
