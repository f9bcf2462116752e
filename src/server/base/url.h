#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/exchange.h"

namespace quimbly::server {

/// The decoded parts of a request's target.
struct Target {
    std::vector<std::string> segments;
    Fields query;
};

std::optional<Target> parseTarget(std::string_view target);

/// The fields of an HTML form's body; none when it is malformed.
Fields parseForm(std::string_view body);

/// Where phones reach this server.
struct PublicUrl {
    /// Throws std::invalid_argument unless the text is an http or https address without a query.
    explicit PublicUrl(std::string_view text);

    std::string base;         ///< without a closing slash
    std::string authority;    ///< the host, and the port if the address names one
    std::string hostAndPort;  ///< with the scheme's port if it does not
};

struct ListenAddress {
    /// Throws std::invalid_argument unless the text is HOST:PORT.
    explicit ListenAddress(std::string_view text);

    std::string host;
    unsigned short port = 0;
};

}  // namespace quimbly::server
