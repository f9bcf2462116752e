#include "server/net/serve.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <deque>
#include <filesystem>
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
        // Each thread makes its descriptors for waiting with its first socket. Made now, they are among what
        // the server holds before it takes a connection, and a connection cannot fail for them; and made
        // before any thread runs, so that a failure leaves none running.
        for (asio::io_context& context : contexts_) const tcp::socket first(context);
        try {
            for (asio::io_context& context : contexts_) {
                guards_.push_back(asio::make_work_guard(context));
                threads_.emplace_back([&context] { runUntilStopped(context); });
            }
        } catch (...) {
            stop();
            throw;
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

/// The descriptors that the server may open for a moment beside those it holds: a mail, a file of the demo,
/// SQLite's temporary files, and the connection that is accepted only to be closed.
constexpr size_t kSpareDescriptors = 16;
/// What the server holds itself with four network threads, what it keeps to spare, and a few connections.
constexpr rlim_t kFewestDescriptors = 48;
/// How long a stop waits for the answers to the requests taken.
constexpr auto kStopGrace = 5s;
/// How often a stop looks for what is left to answer.
constexpr auto kStopPace = 20ms;

struct TooFewDescriptors : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Nothing when there is not even a descriptor free to count them with.
std::optional<size_t> descriptorsOpen() {
    std::error_code full;
    const std::filesystem::directory_iterator own("/proc/self/fd", full);
    if (full) return std::nullopt;
    // Less the one with which the folder is read.
    return static_cast<size_t>(std::distance(own, {})) - 1;
}

/// As many connections as the open-file limit leaves room for beside what the server holds now.
size_t connectionBudget() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("cannot read the open-file limit");
    const size_t held = descriptorsOpen().value_or(limit.rlim_cur);
    const size_t own = held + kSpareDescriptors;
    if (limit.rlim_cur <= own) {
        throw TooFewDescriptors(fmt::format(
            "the open-file limit of {} leaves no room for connections beside the {} that the server "
            "holds and {} to spare",
            limit.rlim_cur, held, kSpareDescriptors));
    }
    return limit.rlim_cur - own;
}

class Listener {
public:
    Listener(asio::io_context& io, Runtime& runtime, NetworkThreads& network, const ListenAddress& address,
             const NetworkOptions& options, SpareMemory& spareMemory) try
        : io_(io),
          runtime_(runtime),
          network_(network),
          acceptor_(io, tcp::resolver(io).resolve(address.host, std::to_string(address.port))->endpoint()),
          perAddress_(options.connectionsPerAddress),
          answers_(options.answers),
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

    /// Once all that the server holds is open, as the connections have what is left.
    void accept(Backend& backend) {
        occupancy_.emplace(Occupancy::Limits{.perAddress = perAddress_, .total = connectionBudget()});
        commons_.emplace(Commons{backend, io_, budget_, answers_, spareMemory_, stopping_});
        acceptNext();
        giveBackMemory();
    }

    /// Takes no more connections and closes the idle ones; answers the polls that wait with nothing new, and
    /// the other requests under way as they are ready. Then, or after a grace, `done`.
    void stop(std::function<void()> done) {
        stopping_ = true;
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        occupancy_->closeIdle();
        drain(std::chrono::steady_clock::now() + kStopGrace, std::move(done));
    }

private:
    void drain(std::chrono::steady_clock::time_point end, std::function<void()> done) {
        // Polls that were under way when the stop came may have begun to wait since.
        while (commons_->backend.answerAHeldPollEarly()) {
        }
        if (occupancy_->size() == 0 || std::chrono::steady_clock::now() >= end) return done();
        runtime_.after(kStopPace,
                       [this, end, done = std::move(done)]() mutable { drain(end, std::move(done)); });
    }

    void acceptNext() {
        if (!acceptor_.is_open()) return;
        try {
            acceptor_.async_accept(network_.next(), [this](boost::system::error_code error, Socket socket) {
                if (error) return retryLater(error.message());
                if (std::exchange(failing_, false)) spdlog::info("Accepting connections again");
                acceptNext();
                welcome(std::move(socket));
            });
        } catch (const std::exception& failure) {
            retryLater(failure.what());
        }
    }

    /// Most likely out of file descriptors, which connections that end give back; trying again at once would
    /// only spin.
    void retryLater(const std::string& reason) {
        if (!acceptor_.is_open()) return;
        if (!std::exchange(failing_, true)) spdlog::warn("Cannot accept a connection: {}", reason);
        runtime_.after(250ms, [this] { acceptNext(); });
    }

    void welcome(Socket socket) {
        boost::system::error_code gone;
        const tcp::endpoint peer = socket.remote_endpoint(gone);
        if (gone) return;
        const std::string address = peer.address().to_string();
        const Peer from{.address = address, .sender = senderAt(address)};
        // Closed at once: answering would cost what the limit is there to save.
        const auto answerAHeldPoll = [this] { return commons_->backend.answerAHeldPollEarly(); };
        if (auto seat = occupancy_->enter(from.sender, answerAHeldPoll))
            serveConnection(std::move(socket), std::move(seat), from, *commons_);
    }

    void giveBackMemory() {
        spareMemory_.giveBack();
        runtime_.after(10s, [this] { giveBackMemory(); });
    }

    asio::io_context& io_;
    Runtime& runtime_;
    NetworkThreads& network_;
    tcp::acceptor acceptor_;
    size_t perAddress_;
    std::optional<Occupancy> occupancy_;
    bool failing_ = false;
    std::atomic<bool> stopping_ = false;
    BodyBudget budget_;
    AnswerRoom answers_;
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

void serve(const ListenAddress& address, BackendOptions options, const NetworkOptions& network) try {
    raiseOpenFileLimit();
    // Every connection tells this what it held when it ends, which may be as late as the end of its thread.
    SpareMemory spareMemory;
    // The services hold connections in their answers to come, so the network threads end after them.
    NetworkThreads threads(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    asio::io_context io(1);
    // From here on a signal waits for the server to be ready to stop.
    asio::signal_set signals(io, SIGINT, SIGTERM);

    AsioRuntime runtime(io);
    Listener listener(io, runtime, threads, address, network, spareMemory);
    if (options.publicUrl.empty()) options.publicUrl = listener.url();
    Backend backend(options, runtime);
    listener.accept(backend);

    // A second signal stops at once.
    signals.async_wait([&](boost::system::error_code error, int) {
        if (error) return;
        spdlog::info("Stopping once the requests under way are answered");
        signals.async_wait([&io](boost::system::error_code, int) { io.stop(); });
        listener.stop([&io] { io.stop(); });
    });

    const auto settingsFile = options.dataDir / "client.json";
    writePrivateFile(settingsFile, backend.clientSettings());
    spdlog::info("Serving {}; phones take their settings from {}", options.publicUrl, settingsFile.string());

    runUntilStopped(io);
    threads.stop();
    runtime.stopWorkers();
} catch (const TooFewDescriptors&) {
    throw;
} catch (const std::exception& failure) {
    // What runs short then is rarely told as such: SQLite, say, only cannot open its file.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kFewestDescriptors) {
        throw std::runtime_error(
            fmt::format("{}; the open-file limit of {} is too low, as the server needs {}", failure.what(),
                        limit.rlim_cur, kFewestDescriptors));
    }
    throw;
}

}  // namespace quimbly::server
