#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>
#include <boost/asio/execution_context.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

namespace quimbly::server {

/// Work for a network thread from other threads, handed over in batches. Waking a thread that waits for its
/// sockets costs the waker a system call, and the services' thread answers tens of thousands of calls a
/// second: so the waker first finishes what it has in hand, then wakes the thread once for all of it, and
/// until the thread is up whatever else comes goes with it. There is one for each network thread's context:
/// `boost::asio::use_service<Mailbox>(context)`.
class Mailbox final : public boost::asio::execution_context::service {
public:
    using key_type = Mailbox;
    static inline boost::asio::execution_context::id id;

    explicit Mailbox(boost::asio::io_context& context) : service(context), context_(context) {}

    /// Runs `work` on the context's thread, after all that was put in before it. `poster` is the context of
    /// the calling thread, which runs the wake-up after the work that it already has.
    void post(boost::asio::io_context& poster, std::function<void()> work) {
        {
            const std::scoped_lock lock(mutex_);
            waiting_.push_back(std::move(work));
            if (std::exchange(wakeUpPending_, true)) return;
        }
        boost::asio::post(poster, [this] { boost::asio::post(context_, [this] { deliver(); }); });
    }

private:
    void deliver() {
        {
            const std::scoped_lock lock(mutex_);
            std::swap(delivering_, waiting_);
            wakeUpPending_ = false;
        }
        for (std::function<void()>& work : delivering_) {
            // One connection's failure must not hold up the others in the batch.
            try {
                std::exchange(work, nullptr)();
            } catch (const std::exception& failure) {
                spdlog::error("A connection was dropped: {}", failure.what());
            }
        }
        delivering_.clear();
    }

    /// What is still undelivered holds connections, which must end while their context can still close them.
    void shutdown() override {
        std::vector<std::function<void()>> dropped;
        const std::scoped_lock lock(mutex_);
        dropped.swap(waiting_);
    }

    boost::asio::io_context& context_;
    std::mutex mutex_;
    std::vector<std::function<void()>> waiting_;
    bool wakeUpPending_ = false;
    std::vector<std::function<void()>> delivering_;  ///< only on the context's thread
};

}  // namespace quimbly::server
