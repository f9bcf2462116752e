#pragma once

#include <algorithm>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/runtime.h"

namespace quimbly::server {

/// The real clock, real chance, and workers on threads beside the one that runs `io`: one for the disk, some
/// for hashing and one for parsing.
class AsioRuntime final : public Runtime {
public:
    explicit AsioRuntime(boost::asio::io_context& io) : io_(io) {}

    std::chrono::system_clock::time_point now() const override;
    Cancel after(std::chrono::milliseconds delay, std::function<void()> action) override;
    void offload(Worker worker, std::function<void()> work, std::function<void()> done) override;
    void fillRandom(std::span<unsigned char> bytes) override;
    size_t threadsOf(Worker worker) const override;

    /// Waits for the work in hand and drops the rest. Must come before the end of whatever that work uses.
    void stopWorkers();

private:
    boost::asio::io_context& io_;
    boost::asio::thread_pool disk_{1};
    /// Half the cores, and no more than four, as each hash takes 64 MiB and the channels need cores too.
    size_t hashingThreads_ = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    boost::asio::thread_pool hashing_{hashingThreads_};
    /// One body is read at a time, as one read takes much memory.
    static constexpr size_t kParsingThreads = 1;
    boost::asio::thread_pool parsing_{kParsingThreads};
};

}  // namespace quimbly::server
