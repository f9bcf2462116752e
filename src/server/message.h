#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quimbly::server {

struct Request {
    std::string method;
    std::string target;                          ///< path and query, still percent-encoded
    std::map<std::string, std::string> headers;  ///< names in lower case
    std::string body;
    std::string peer;  ///< the network address of the sender, as the connection shows it; empty when unknown
    /// Asks for room to hold an answer of this many bytes until its caller has taken it, and gives how many
    /// of them there is room for. None where the answer is not held, as in tests without sockets.
    std::function<size_t(size_t)> answerRoom;
};

/// A body that is read piece by piece where it is kept, so that a slow reader holds one piece of it and not
/// the whole.
class BodySource {
public:
    /// The size of a body that is only known once it has all been read.
    static constexpr size_t kUnknownSize = static_cast<size_t>(-1);

    virtual ~BodySource() = default;
    virtual size_t size() const = 0;
    /// Hands the next at most `most` bytes from `offset` to `done`, or nothing when the body is no longer
    /// there. Called and answered on the services' thread, one read at a time. A body of unknown size is read
    /// in order, in pieces that may be longer than `most`, and an empty piece ends it.
    virtual void read(size_t offset, size_t most, std::function<void(std::optional<std::string>)> done) = 0;
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string location;  ///< of a redirect
    /// The connection ends after it, so that its place goes to another.
    bool lastOnConnection = false;
    /// Where the body comes from instead, when it is too large to be copied for every reader.
    std::shared_ptr<BodySource> source;
};

using Reply = std::function<void(Response)>;

}  // namespace quimbly::server
