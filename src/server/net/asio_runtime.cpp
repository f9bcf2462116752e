/*
 * Runs timers on the io context and heavy work on separate thread pools, whose completions come
 * back to the io context. An alarm and the function that cancels it share one object without a
 * lock, so cancelling belongs on the thread that runs io.
 */
#include "server/net/asio_runtime.h"

#include <memory>
#include <utility>

#include <sodium.h>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

namespace quimbly::server {

namespace asio = boost::asio;

std::chrono::system_clock::time_point AsioRuntime::now() const {
    return std::chrono::system_clock::now();
}

Cancel AsioRuntime::after(std::chrono::milliseconds delay, std::function<void()> action) {
    struct Alarm {
        asio::steady_timer timer;
        std::function<void()> action;
    };
    const auto alarm = std::make_shared<Alarm>(Alarm{asio::steady_timer(io_, delay), std::move(action)});
    alarm->timer.async_wait([alarm](boost::system::error_code) {
        if (const auto due = std::exchange(alarm->action, nullptr)) due();
    });
    // A weak pointer, so that a kept Cancel does not keep the timer alive; once the alarm has
    // fired, calling it does nothing.
    return [weak = std::weak_ptr(alarm)] {
        // Cancelling the timer is not enough: it may have expired already, with its handler in the queue.
        if (const auto pending = weak.lock()) {
            pending->action = nullptr;
            pending->timer.cancel();
        }
    };
}

size_t AsioRuntime::threadsOf(Worker worker) const {
    switch (worker) {
        case Worker::Disk: return 1;
        case Worker::Hashing: return hashingThreads_;
        case Worker::Parsing: return kParsingThreads;
    }
    return 1;
}

void AsioRuntime::offload(Worker worker, std::function<void()> work, std::function<void()> done) {
    asio::thread_pool& pool = worker == Worker::Disk      ? disk_
                              : worker == Worker::Hashing ? hashing_
                                                          : parsing_;
    asio::post(pool, [this, work = std::move(work), done = std::move(done)]() mutable {
        // The work and what it captured are destroyed here on the worker, before done is queued
        // for io.
        std::exchange(work, nullptr)();
        asio::post(io_, std::move(done));
    });
}

void AsioRuntime::fillRandom(std::span<unsigned char> bytes) {
    randombytes_buf(bytes.data(), bytes.size());
}

void AsioRuntime::stopWorkers() {
    for (asio::thread_pool* pool : {&disk_, &hashing_, &parsing_}) {
        // Work not yet started is dropped and its done never runs. join then waits for what is
        // running, which still uses this object to post its done.
        pool->stop();
        pool->join();
    }
}

}  // namespace quimbly::server
