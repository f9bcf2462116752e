/*
 * Fills one fixed HTML template with an escaped title and with content that goes in as given, so
 * callers pass any plain text within the content through escapeHtml first.
 */
#include "server/base/page.h"

#include <fmt/core.h>

namespace quimbly::server {
namespace {

// This is a fmt format string, so the braces of the CSS are doubled to come out single.
constexpr std::string_view kPage = R"html(<!doctype html>
<html lang="en">
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>{0} - Quimbly</title>
<style>
  body {{ font: 300 18px/1.5 Lato, system-ui, sans-serif; color: #333; max-width: 22em; margin: 12vh auto; padding: 0 1em }}
  h1 {{ font-weight: 300; border-bottom: 3px solid #4ed955 }}
  input, button, audio {{ font: inherit; box-sizing: border-box; width: 100%; margin: .4em 0 }}
  input, button {{ padding: .5em }}
  button {{ background: #8c43aa; color: white; border: 0; cursor: pointer }}
</style>
<h1>{0}</h1>
{1}
</html>
)html";

}  // namespace

std::string escapeHtml(std::string_view text) {
    std::string html;
    for (const char letter : text) {
        // All five are ASCII, so the bytes of a longer UTF-8 character pass unchanged. The
        // less-than sign, code 60, becomes &#60;.
        const bool special = std::string_view("&<>\"'").find(letter) != std::string_view::npos;
        html += special ? fmt::format("&#{};", int{letter}) : std::string(1, letter);
    }
    return html;
}

Response pageResponse(std::string_view title, std::string_view content, int status) {
    return {status, "text/html; charset=utf-8", fmt::format(kPage, escapeHtml(title), content)};
}

}  // namespace quimbly::server
