#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/base/router.h"
#include "server/message.h"
#include "server/runtime.h"

namespace quimbly::server {

struct BackendOptions {
    std::filesystem::path dataDir;
    std::string publicUrl = "http://127.0.0.1:8470";
    /// The folder with the sample people's pictures, covers and tunes; empty leaves the demo services out.
    std::filesystem::path demoDir;
    /// For tests only: the cheapest password hashes, and no waiting for the disk.
    bool throwaway = false;
};

/// Every service behind one router, without any socket.
class Backend {
public:
    Backend(const BackendOptions& options, Runtime& runtime);
    ~Backend();

    /// Answers exactly once, now or later, unless the result is called first because the caller hung up.
    Cancel handle(Request request, Reply reply);
    /// The same, for a request whose destination is found already.
    Cancel handle(Request request, Router::Destination destination, Reply reply);

    /// Where a request with this method and target goes. Unlike the rest, it may be called on any thread,
    /// so that a connection's own thread does the decoding, and does it once for the header and the body.
    Router::Destination destinationOf(std::string_view method, std::string_view target) const;
    /// The largest body that `handle` takes at this destination, to refuse more before it is read.
    size_t bodyLimit(const Router::Destination& destination) const;
    /// A refusal that the network makes of a request to this destination, in the form of its service.
    Response refusal(const Router::Destination& destination, int status, std::string_view text) const;
    /// Whether the body of a request with this header is to be read at all, and whose it is. Calls `done`
    /// once, unless the backend ends first.
    void admit(Request head, std::function<void(Admission)> done);
    void admit(Request head, Router::Destination destination, std::function<void(Admission)> done);

    /// Frees the connection of a long poll that waits for news, by answering it now with nothing new, as its
    /// caller then polls again: the oldest of the address that holds the most. False when none waits.
    bool answerAHeldPollEarly();

    /// The text of the settings file that a phone needs to use this server.
    std::string clientSettings() const;

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace quimbly::server
