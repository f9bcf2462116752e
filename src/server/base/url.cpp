/*
 * Splits request targets, form bodies and addresses into their parts by means of Boost.URL.
 * Malformed requests give an empty result, while malformed addresses throw from the constructor.
 */
#include "server/base/url.h"

#include <stdexcept>

#include <boost/url.hpp>

#include "server/base/text.h"

namespace quimbly::server {
namespace {

namespace urls = boost::urls;

Fields decode(urls::params_encoded_view params) {
    urls::encoding_opts form;
    // Forms write a space as a plus, so "a+b%2Bc" is read as "a b+c".
    form.space_as_plus = true;
    Fields fields;
    for (const auto& param : params) fields.emplace(param.key.decode(form), param.value.decode(form));
    return fields;
}

}  // namespace

std::optional<Target> parseTarget(std::string_view target) {
    const auto url = urls::parse_origin_form(target);
    if (!url) return std::nullopt;
    Target parts{.query = decode(url->encoded_params())};
    for (std::string segment : url->segments()) parts.segments.push_back(std::move(segment));
    return parts;
}

Fields parseForm(std::string_view body) {
    // A form body has the syntax of a query, so it is parsed as the query of a made-up target.
    auto target = parseTarget("/?" + std::string(body));
    return target ? std::move(target->query) : Fields();
}

PublicUrl::PublicUrl(std::string_view text) {
    while (text.ends_with('/')) text.remove_suffix(1);
    // This grammar has no fragment, so only a query is left to be refused below.
    const auto url = urls::parse_absolute_uri(text);
    const bool secure = url && url->scheme_id() == urls::scheme::https;
    if (!url || (!secure && url->scheme_id() != urls::scheme::http) || url->encoded_host().empty() ||
        url->has_query()) {
        throw std::invalid_argument("\"" + std::string(text) + "\" is not an http or https address");
    }
    base = text;
    authority = std::string_view(url->encoded_host_and_port());
    hostAndPort = url->has_port() ? authority : authority + (secure ? ":443" : ":80");
}

ListenAddress::ListenAddress(std::string_view text) {
    const auto authority = urls::parse_authority(text);
    // A missing or empty port is no number, so "localhost" and "localhost:" are both refused.
    const auto number = authority ? parseNumber(authority->port()) : std::nullopt;
    if (!number || *number > 65535 || authority->encoded_host().empty()) {
        throw std::invalid_argument("\"" + std::string(text) + "\" is not of the form HOST:PORT");
    }
    // Without the brackets of an IPv6 address: "[::1]:8080" gives "::1".
    host = authority->host_address();
    port = static_cast<unsigned short>(*number);
}

}  // namespace quimbly::server
