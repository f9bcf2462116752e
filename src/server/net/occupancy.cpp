/*
 * Keeps the counts of open connections and two sets of lists of seats, those that wait and those
 * that may be evicted, all behind the one mutex in the shared state. A seat puts itself into the
 * lists and takes itself out, while enter() and closeIdle() pick seats from them. The methods of
 * State take no lock, so their callers must hold it. Callbacks are moved out under the lock and
 * run after it is released, because a seat that ends locks the same mutex.
 */
#include "server/net/occupancy.h"

#include <utility>
#include <vector>

namespace quimbly::server {

// Does nothing for a seat that isn't queued, as its iterator is then not valid to erase. It also
// clears the callback, so whoever wants to call that must move it out first.
void Occupancy::State::leaveQueue(Seat& seat) {
    if (!std::exchange(seat.idle_, false)) return;
    idle.erase(seat.queued_);
    seat.close_ = nullptr;
}

void Occupancy::State::leaveEvictable(Seat& seat) {
    if (!std::exchange(seat.evictable_, false)) return;
    const auto seats = evictable.find(seat.address_);
    seats->second.erase(seat.ofAddress_);
    // No address keeps an empty list, which lets evictFromTheMost() take the front of the one it
    // picks.
    if (seats->second.empty()) evictable.erase(seats);
    seat.evict_ = nullptr;
}

std::function<void()> Occupancy::State::evictFromTheMost(const std::string& newcomer) {
    auto most = evictable.end();
    for (auto seats = evictable.begin(); seats != evictable.end(); ++seats) {
        // Only evictable seats count here, and a tie stays with the address that sorts first: with
        // 3, 5 and 5 seats the second address is picked.
        if (most == evictable.end() || seats->second.size() > most->second.size()) most = seats;
    }
    if (most == evictable.end() || most->first == newcomer) return nullptr;
    Seat& oldest = *most->second.front();
    std::function<void()> evict = std::move(oldest.evict_);
    leaveEvictable(oldest);
    return evict;
}

// The lists hold plain pointers, so the seat must be out of both before its memory goes.
Occupancy::Seat::~Seat() {
    const std::scoped_lock lock(state_->mutex);
    state_->leaveQueue(*this);
    state_->leaveEvictable(*this);
    --state_->total;
    if (--state_->byAddress[address_] == 0) state_->byAddress.erase(address_);
}

void Occupancy::State::queue(Seat& seat, std::function<void()> close, bool first) {
    // A seat is queued at most once, so one that reports idle again moves to the back.
    leaveQueue(seat);
    seat.idle_ = true;
    seat.closing_ = first;
    seat.close_ = std::move(close);
    seat.queued_ = idle.insert(first ? idle.begin() : idle.end(), &seat);
}

void Occupancy::Seat::idle(std::function<void()> close) {
    const std::scoped_lock lock(state_->mutex);
    state_->queue(*this, std::move(close), false);
}

void Occupancy::Seat::closing(std::function<void()> close) {
    const std::scoped_lock lock(state_->mutex);
    state_->queue(*this, std::move(close), true);
}

void Occupancy::Seat::busy() {
    const std::scoped_lock lock(state_->mutex);
    state_->leaveQueue(*this);
}

void Occupancy::Seat::evictable(std::function<void()> close) {
    const std::scoped_lock lock(state_->mutex);
    // Registering again replaces the callback and makes the seat the newest of its address.
    state_->leaveEvictable(*this);
    evictable_ = true;
    evict_ = std::move(close);
    std::list<Seat*>& seats = state_->evictable[address_];
    ofAddress_ = seats.insert(seats.end(), this);
}

std::unique_ptr<Occupancy::Seat> Occupancy::enter(const std::string& address,
                                                  const std::function<bool()>& answerAHeldPoll) {
    std::function<void()> closeIdle;
    bool near = false, full = false;
    {
        const std::scoped_lock lock(state_->mutex);
        const auto found = state_->byAddress.find(address);
        const size_t most = state_->limits.perAddress;
        if (most > 0 && found != state_->byAddress.end() && found->second >= most) return nullptr;
        // Room is made from a little below the limit on, as a connection that is given up may take a moment
        // to end.
        const size_t total = state_->limits.total;
        // With a limit of 160 the margin is 10, so room is made from 150 open connections on.
        // Below a limit of 16 the margin is 0.
        near = state_->total + total / 16 >= total;
        if (near) {
            if (!state_->idle.empty()) {
                Seat& longest = *state_->idle.front();
                closeIdle = std::move(longest.close_);
                state_->leaveQueue(longest);
            } else {
                full = state_->total >= total;
            }
        }
    }
    // Outside the lock, as what ends a connection may give up its seat at once.
    if (closeIdle) {
        closeIdle();
    } else if (near && answerAHeldPoll && answerAHeldPoll()) {
        // The newcomer is let in before the answered poll's connection has to be gone, so the
        // total may pass the limit for a while.
        full = false;
    }
    if (full) {
        std::function<void()> evict;
        {
            const std::scoped_lock lock(state_->mutex);
            evict = state_->evictFromTheMost(address);
        }
        // Nothing could be evicted, or the newcomer's own address leads, so the newcomer is turned
        // away.
        if (!evict) return nullptr;
        evict();
    }
    {
        const std::scoped_lock lock(state_->mutex);
        // Counted up here and down in the destructor of the seat.
        ++state_->byAddress[address];
        ++state_->total;
    }
    return std::make_unique<Seat>(state_, address);
}

void Occupancy::closeIdle() {
    std::vector<std::function<void()>> closes;
    {
        const std::scoped_lock lock(state_->mutex);
        // Those that are closing already are left to end by themselves, as their last answers may not have
        // been read yet.
        for (auto next = state_->idle.begin(); next != state_->idle.end();) {
            // Steps on before leaveQueue() erases the node, which would leave the iterator
            // invalid.
            Seat& seat = **next++;
            if (seat.closing_) continue;
            closes.push_back(std::move(seat.close_));
            state_->leaveQueue(seat);
        }
    }
    for (const auto& close : closes) close();
}

size_t Occupancy::size() const {
    const std::scoped_lock lock(state_->mutex);
    return state_->total;
}

}  // namespace quimbly::server
