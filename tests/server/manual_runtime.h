#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <random>

#include "server/runtime.h"

namespace quimbly::server {

/// A runtime in which nothing happens until the test says so.
class ManualRuntime final : public Runtime {
public:
    using Time = std::chrono::system_clock::time_point;

    Time now() const override { return now_; }

    Cancel after(std::chrono::milliseconds delay, std::function<void()> action) override {
        const std::pair key(now_ + delay, nextTimer_++);
        timers_[key] = std::move(action);
        return [this, key] { timers_.erase(key); };
    }

    void offload(Worker worker, std::function<void()> work, std::function<void()> done) override {
        jobs_.push_back({worker, std::move(work), std::move(done)});
    }

    /// One at a time, so that a test says in which order they end.
    size_t threadsOf(Worker) const override { return 1; }

    void fillRandom(std::span<unsigned char> bytes) override {
        std::ranges::generate(bytes, std::ref(random_));
    }

    /// Runs the oldest job, which may add others.
    void finishJob() {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        job.work();
        job.done();
        if (job.worker == Worker::Hashing) ++hashes_;
    }

    void finishJobs() {
        while (!jobs_.empty()) finishJob();
    }

    /// Runs the jobs of one worker, also those that they add, and leaves the others waiting.
    void finishJobsOf(Worker worker) {
        for (auto job = jobs_.begin(); job != jobs_.end();) {
            if (job->worker != worker) {
                ++job;
                continue;
            }
            Job taken = std::move(*job);
            const auto at = job - jobs_.begin();
            jobs_.erase(job);
            taken.work();
            taken.done();
            if (worker == Worker::Hashing) ++hashes_;
            job = jobs_.begin() + at;
        }
    }

    /// The jobs handed to a worker that have not run yet.
    size_t pendingJobs() const { return jobs_.size(); }

    /// The jobs run for the hashing worker so far.
    int hashes() const { return hashes_; }

    void advance(std::chrono::milliseconds span) {
        const Time end = now_ + span;
        while (!timers_.empty() && timers_.begin()->first.first <= end) {
            const auto timer = timers_.extract(timers_.begin());
            now_ = timer.key().first;
            timer.mapped()();
        }
        now_ = end;
    }

    size_t pendingTimers() const { return timers_.size(); }

    /// Sets the clock as a person might, forward or back. The timers still run out after their delays.
    void setClock(std::chrono::milliseconds change) {
        now_ += change;
        std::map<std::pair<Time, int>, std::function<void()>> moved;
        for (auto& [key, action] : timers_) moved[{key.first + change, key.second}] = std::move(action);
        timers_ = std::move(moved);
    }

private:
    Time now_{std::chrono::seconds(1'800'000'000)};
    std::map<std::pair<Time, int>, std::function<void()>> timers_;
    int nextTimer_ = 0;
    struct Job {
        Worker worker;
        std::function<void()> work, done;
    };
    std::deque<Job> jobs_;
    int hashes_ = 0;
    std::mt19937 random_;
};

}  // namespace quimbly::server
