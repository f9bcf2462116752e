#pragma once

#include <filesystem>
#include <memory>

#include "clients/settings.h"
#include "world/link.h"

namespace quimbly::server {
class Backend;
class Runtime;
}  // namespace quimbly::server

namespace quimbly::sim {

/// The real server's router with its demo services, on the virtual clock and in a temporary folder.
class HostedServer {
public:
    HostedServer(EventLoop& loop, uint64_t seed);
    ~HostedServer();

    Callback handle(const HttpRequest& request, HttpHandler reply);
    /// As the server does to free a connection when they run short. False when no poll waits.
    bool answerAHeldPollEarly();

    const Settings& settings() const { return settings_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<server::Runtime> runtime_;
    std::unique_ptr<server::Backend> backend_;
    Settings settings_;
};

}  // namespace quimbly::sim
