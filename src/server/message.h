#pragma once

#include <functional>
#include <map>
#include <string>

namespace quimbly::server {

struct Request {
    std::string method;
    std::string target;                          ///< path and query, still percent-encoded
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
    std::string peer;  ///< the network address of the sender, as the connection shows it; empty when unknown
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string location;  ///< of a redirect
    /// The connection ends after it, so that its place goes to another.
    bool lastOnConnection = false;
};

using Reply = std::function<void(Response)>;

}  // namespace quimbly::server
