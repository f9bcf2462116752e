#include "server/net/serve.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <optional>
#include <thread>

#include <spdlog/spdlog.h>
#include <boost/asio/signal_set.hpp>

#include "server/base/disk.h"
#include "server/base/sender.h"
#include "server/net/asio_runtime.h"
#include "server/net/connection.h"

namespace quimbly::server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

void runUntilStopped(asio::io_context& io) {
    while (!io.stopped()) {
        try {
            io.run();
        } catch (const std::exception& failure) {
            spdlog::error("A connection was dropped: {}", failure.what());
        }
    }
}

/// Reading, parsing and writing cost a request most of its time, so they are spread over threads of their
/// own, and the one thread of the services only decides what to answer.
class NetworkThreads {
public:
    explicit NetworkThreads(unsigned count) : contexts_(count) {
        for (asio::io_context& context : contexts_) {
            guards_.push_back(asio::make_work_guard(context));
            threads_.emplace_back([&context] { runUntilStopped(context); });
        }
    }
    ~NetworkThreads() { stop(); }

    /// The thread for the next connection.
    asio::io_context& next() { return contexts_[next_++ % contexts_.size()]; }

    /// Ends the threads. Their connections end with this object.
    void stop() {
        for (asio::io_context& context : contexts_) context.stop();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        guards_.clear();
    }

private:
    /// One thread each.
    struct Context : asio::io_context {
        Context() : asio::io_context(1) {}
    };

    std::deque<Context> contexts_;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards_;
    std::vector<std::thread> threads_;
    size_t next_ = 0;
};

/// What answers may hold of what their readers have not yet taken, where a photo holds one piece at a time
/// and a fetch of rows takes no more than there is room for.
constexpr BodyLimits kAnswerLimits{
    .alwaysFits = 16 << 10, .total = 160 << 20, .perUser = 160 << 20, .perAddress = 64 << 20};

/// The descriptors that the server needs beside its connections: the store, the threads' own, files.
constexpr rlim_t kDescriptorsKept = 100;

/// As many connections as the open-file limit leaves room for.
size_t mostConnections() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1000;
    return limit.rlim_cur > 2 * kDescriptorsKept ? limit.rlim_cur - kDescriptorsKept : limit.rlim_cur / 2;
}

class Listener {
public:
    Listener(asio::io_context& io, Runtime& runtime, NetworkThreads& network, const ListenAddress& address,
             const NetworkOptions& options, SpareMemory& spareMemory) try
        : io_(io),
          runtime_(runtime),
          network_(network),
          acceptor_(io, tcp::resolver(io).resolve(address.host, std::to_string(address.port))->endpoint()),
          occupancy_({.perAddress = options.connectionsPerAddress, .total = mostConnections()}),
          spareMemory_(spareMemory) {
    } catch (const boost::system::system_error& failure) {
        throw std::runtime_error(
            fmt::format("cannot listen on {}:{}: {}", address.host, address.port, failure.code().message()));
    }

    /// The address at which this machine reaches it.
    std::string url() const {
        const tcp::endpoint local = acceptor_.local_endpoint();
        const asio::ip::address host = local.address();
        if (host.is_v6())
            return fmt::format("http://[{}]:{}", host.is_unspecified() ? "::1" : host.to_string(),
                               local.port());
        return fmt::format("http://{}:{}", host.is_unspecified() ? "127.0.0.1" : host.to_string(),
                           local.port());
    }

    void accept(Backend& backend) {
        commons_.emplace(Commons{backend, io_, budget_, answers_, spareMemory_});
        acceptNext();
        giveBackMemory();
    }

private:
    void acceptNext() {
        acceptor_.async_accept(network_.next(), [this](boost::system::error_code error, Socket socket) {
            if (error) {
                // Most likely out of file descriptors; trying again at once would only spin.
                spdlog::warn("Cannot accept a connection: {}", error.message());
                runtime_.after(250ms, [this] { acceptNext(); });
                return;
            }
            acceptNext();
            boost::system::error_code gone;
            const tcp::endpoint peer = socket.remote_endpoint(gone);
            if (gone) return;
            const std::string address = peer.address().to_string();
            const Peer from{.address = address, .sender = senderAt(address)};
            // Closed at once: answering would cost what the limit is there to save.
            const auto answerAHeldPoll = [this] { return commons_->backend.answerAHeldPollEarly(); };
            if (auto seat = occupancy_.enter(from.sender, answerAHeldPoll))
                serveConnection(std::move(socket), std::move(seat), from, *commons_);
        });
    }

    void giveBackMemory() {
        spareMemory_.giveBack();
        runtime_.after(10s, [this] { giveBackMemory(); });
    }

    asio::io_context& io_;
    Runtime& runtime_;
    NetworkThreads& network_;
    tcp::acceptor acceptor_;
    Occupancy occupancy_;
    BodyBudget budget_;
    BodyBudget answers_{kAnswerLimits};
    SpareMemory& spareMemory_;
    std::optional<Commons> commons_;
};

/// Every phone holds several connections, and the usual soft limit is 1024.
void raiseOpenFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

void serve(const ListenAddress& address, BackendOptions options, const NetworkOptions& network) {
    raiseOpenFileLimit();
    // Every connection tells this what it held when it ends, which may be as late as the end of its thread.
    SpareMemory spareMemory;
    // The services hold connections in their answers to come, so the network threads end after them.
    NetworkThreads threads(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    asio::io_context io(1);
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&io](boost::system::error_code, int) { io.stop(); });

    AsioRuntime runtime(io);
    Listener listener(io, runtime, threads, address, network, spareMemory);
    if (options.publicUrl.empty()) options.publicUrl = listener.url();
    Backend backend(options, runtime);
    listener.accept(backend);

    const auto settingsFile = options.dataDir / "client.json";
    writePrivateFile(settingsFile, backend.clientSettings());
    spdlog::info("Serving {}; phones take their settings from {}", options.publicUrl, settingsFile.string());

    runUntilStopped(io);
    threads.stop();
    runtime.stopWorkers();
}

}  // namespace quimbly::server
