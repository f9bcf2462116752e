#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/runtime.h"

namespace quimbly::server {

/// The real clock, real chance and two worker threads beside the one that runs `io`.
class AsioRuntime final : public Runtime {
public:
    explicit AsioRuntime(boost::asio::io_context& io) : io_(io) {}

    std::chrono::system_clock::time_point now() const override;
    Cancel after(std::chrono::milliseconds delay, std::function<void()> action) override;
    void offload(Worker worker, std::function<void()> work, std::function<void()> done) override;
    void fillRandom(std::span<unsigned char> bytes) override;

    /// Waits for the work in hand and drops the rest. Must come before the end of whatever that work uses.
    void stopWorkers();

private:
    boost::asio::io_context& io_;
    boost::asio::thread_pool disk_{1};
    /// One hash at a time, as each takes 64 MiB.
    boost::asio::thread_pool hashing_{1};
};

}  // namespace quimbly::server
