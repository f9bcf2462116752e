#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quimbly::server {

struct AnswerLimits {
    /// Smaller answers and pieces are not counted at all.
    size_t alwaysFits = 16 << 10;
    /// What all the answers held may take together, and what those of one address may.
    size_t total = 160 << 20;
    size_t perAddress = 64 << 20;
    /// Kept apart for pieces of up to `piece` bytes, so that the next piece of every answer comes in its turn
    /// however the rest is held: in all, and for one address.
    size_t floor = 16 << 20;
    size_t floorPerAddress = 1 << 20;
    size_t piece = 64 << 10;
    /// What whole answers that are made already may hold while they wait for room: in all, and for one
    /// address. One that finds no place among them is refused at once.
    size_t waiting = 64 << 20;
    size_t waitingPerAddress = 16 << 20;

    /// The same shares of a room of another size in all.
    static AnswerLimits ofSize(size_t total);
};

/// Holds the bytes of answers that their readers have not yet taken to a bound, and gives the room that frees
/// to those that wait for it in a fair turn: addresses take turns, one grant each, and within an address the
/// first that fits goes first. Nobody takes room past those who wait. Beside the room of all there is a floor
/// that only pieces may take, a little of it for each address, so that neither a crowd from one address nor
/// answers that are held long keep anybody's next piece from coming. Shares may live on different threads.
class AnswerRoom {
    struct State;

public:
    explicit AnswerRoom(AnswerLimits limits = {}) : state_(std::make_shared<State>(limits)) {}

    const AnswerLimits& limits() const;

    enum class Grant {
        Room,     ///< out of the room of all
        Floor,    ///< out of the floor, for a piece, which has to go out soon
        Refused,  ///< no place to wait: the answer is refused as busy
    };

    /// One connection's part: the answer or piece under way, which counts against its address.
    class Share {
    public:
        Share(const AnswerRoom& room, std::string address);
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        /// As much of `size` as there is room for at once, held, for an answer that is made to fit. Nothing
        /// beyond what is already held while others wait.
        size_t upTo(size_t size);

        /// Room for `size` bytes: given now, or else `granted` is called later, on any thread, once it is
        /// held. `made` tells that the answer is made already and so waits among the bounded few.
        std::optional<Grant> ask(size_t size, bool made, std::function<void(Grant)> granted);

        /// Stops waiting; false when the room was granted already, and `granted` is called or under way.
        bool stopWaiting();

        /// Holds this much whether it fits or not, for what is held already, in the part it is held in.
        void hold(size_t size);

        /// Gives up what it holds, which goes to those who wait.
        void release();

        size_t held() const;

    private:
        friend class AnswerRoom;

        std::shared_ptr<State> state_;
        const std::string address_;
        size_t bytes_ = 0;
        bool fromFloor_ = false;
        /// While it waits.
        size_t wanted_ = 0;
        bool made_ = false;
        bool waiting_ = false;
        std::function<void(Grant)> granted_;
    };

private:
    struct Address {
        size_t taken = 0;
        size_t floorTaken = 0;
        size_t waitingMade = 0;  ///< bytes of made answers that wait
        std::list<Share*> waiters;
        bool inTurn = false;
        std::list<std::string>::iterator turn;
    };

    struct State {
        explicit State(AnswerLimits given) : limits(given) {}

        /// Under the lock: what fits of the waiters, in turn. Gives the grants to be told after it.
        void serve(std::vector<std::pair<std::function<void(Grant)>, Grant>>& told);
        /// Under the lock: how `share` could take `size` now, if at all.
        std::optional<Grant> fit(const Address& address, size_t size) const;
        void take(Share& share, Address& address, size_t size, bool fromFloor);
        void give(Share& share, Address& address);
        void leaveQueue(Share& share, Address& address);
        void forget(const std::string& name);

        const AnswerLimits limits;
        mutable std::mutex mutex;
        size_t total = 0;
        size_t floorTotal = 0;
        size_t waitingMade = 0;
        size_t waiters = 0;
        std::map<std::string, Address, std::less<>> addresses;
        /// Of the addresses with waiters, whose turn is next first.
        std::list<std::string> turns;
    };

    std::shared_ptr<State> state_;
};

}  // namespace quimbly::server
