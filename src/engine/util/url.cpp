/*
 * Answers questions about web addresses with Boost.URL, and gives false or nothing for an address
 * that does not parse. The validity and origin checks share one parser; resolving does without it,
 * so it is not bound to http and https.
 */
#include "engine/util/url.h"

#include <boost/url.hpp>

namespace quimbly {
namespace urls = boost::urls;
namespace {

std::optional<urls::url> webAddress(std::string_view text) {
    const auto url = urls::parse_uri(text);
    if (!url || url->encoded_host().empty()) return std::nullopt;
    if (url->scheme_id() != urls::scheme::http && url->scheme_id() != urls::scheme::https)
        return std::nullopt;
    // Normalizing puts the host in lower case, so that sameOrigin compares hosts regardless of
    // capitals.
    return urls::url(*url).normalize_authority();
}

}  // namespace

bool isWebAddress(std::string_view url) {
    return webAddress(url).has_value();
}

bool sameOrigin(std::string_view first, std::string_view second) {
    const auto a = webAddress(first), b = webAddress(second);
    return a && b && a->scheme_id() == b->scheme_id() && a->host() == b->host() && a->port() == b->port();
}

// The base must have a scheme of its own. From a base path /a/b the reference c leads to /a/c.
std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference) {
    const auto from = urls::parse_uri(base);
    const auto to = urls::parse_uri_reference(reference);
    urls::url result;
    if (!from || !to || !urls::resolve(*from, *to, result)) return std::nullopt;
    return std::string(result.buffer());
}

std::string percentEncode(std::string_view text) {
    return urls::encode(text, urls::unreserved_chars);
}

}  // namespace quimbly
