#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quimbly::server {

/// Counts the open connections, by address and in all. Near the limit of all, each new connection is made
/// room for: by closing one that waits for nothing but a next request, the longest waiting first, or else by
/// having a long poll answered early, which ends its connection; and at the limit, by closing one of the
/// address that holds the most, so that connections kept busy, as by a header that trickles in, cannot
/// keep everybody else out. Seats may live on different threads.
class Occupancy {
    struct State;

public:
    struct Limits {
        size_t perAddress;  ///< 0 for no limit
        size_t total;
    };

    /// One open connection's place, given up with this object.
    class Seat {
    public:
        Seat(std::shared_ptr<State> state, std::string address)
            : state_(std::move(state)), address_(std::move(address)) {}
        ~Seat();
        Seat(const Seat&) = delete;
        Seat& operator=(const Seat&) = delete;

        /// The connection waits for its next request, and `close` may be called, on any thread, to make room.
        void idle(std::function<void()> close);
        /// The connection only waits for its peer to let go after its last answer. Such a one is closed to
        /// make room before any that waits for a request, so that a crowd of them keeps out neither.
        void closing(std::function<void()> close);
        void busy();
        /// How the connection is closed, on any thread, when its address holds the most at the limit.
        void evictable(std::function<void()> close);

    private:
        friend class Occupancy;

        std::shared_ptr<State> state_;
        std::string address_;
        bool idle_ = false;
        bool closing_ = false;  ///< of those that are idle
        std::list<Seat*>::iterator queued_;
        std::function<void()> close_;
        bool evictable_ = false;
        std::list<Seat*>::iterator ofAddress_;  ///< among the evictable of its address
        std::function<void()> evict_;
    };

    explicit Occupancy(Limits limits) : state_(std::make_shared<State>(limits)) {}

    /// A seat for a new connection from this address, or none when there is no room for it.
    /// `answerAHeldPoll` answers a long poll early, so that its connection ends soon; false when none waits.
    std::unique_ptr<Seat> enter(const std::string& address,
                                const std::function<bool()>& answerAHeldPoll = {});

    /// Closes every connection that waits for a next request.
    void closeIdle();
    /// The connections open.
    size_t size() const;

private:
    struct State {
        explicit State(Limits given) : limits(given) {}
        void leaveQueue(Seat& seat);
        void queue(Seat& seat, std::function<void()> close, bool first);
        void leaveEvictable(Seat& seat);
        /// How to close one connection of the address that has the most that may be closed, unless that is
        /// `newcomer`'s; nothing when there is none.
        std::function<void()> evictFromTheMost(const std::string& newcomer);

        const Limits limits;
        mutable std::mutex mutex;
        size_t total = 0;
        std::map<std::string, size_t, std::less<>> byAddress;
        /// Of each address, those that have not been closed to make room yet, the oldest first.
        std::map<std::string, std::list<Seat*>, std::less<>> evictable;
        std::list<Seat*> idle;  ///< those that are closing, then the longest waiting first
    };

    std::shared_ptr<State> state_;
};

}  // namespace quimbly::server
