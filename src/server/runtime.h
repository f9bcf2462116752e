#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>

namespace quimbly::server {

/// Calls off something that is still pending; harmless afterwards.
using Cancel = std::function<void()>;

/// Time, chance and threads as the services see them. The program runs them on Asio; the simulated world
/// runs them on its virtual clock. Every callback arrives on the one thread that calls the router.
class Runtime {
public:
    /// Slow work is kept off the router's thread, so that it cannot stall the channels.
    enum class Worker {
        Disk,     ///< one thread, in the order of submission; the only one that touches the store
        Hashing,  ///< password hashes
        Parsing,  ///< large bodies of requests, read before their work on the store
    };

    virtual ~Runtime() = default;

    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual Cancel after(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    /// Runs `work` on a worker and then `done` on the router's thread.
    virtual void offload(Worker worker, std::function<void()> work, std::function<void()> done) = 0;
    /// How many pieces of work the worker runs at once.
    virtual size_t threadsOf(Worker worker) const = 0;
    /// May be called from any thread.
    virtual void fillRandom(std::span<unsigned char> bytes) = 0;
};

}  // namespace quimbly::server
