#include "server/net/occupancy.h"

#include <utility>

namespace quimbly::server {

void Occupancy::State::leaveQueue(Seat& seat) {
    if (!std::exchange(seat.idle_, false)) return;
    idle.erase(seat.queued_);
    seat.close_ = nullptr;
}

Occupancy::Seat::~Seat() {
    const std::scoped_lock lock(state_->mutex);
    state_->leaveQueue(*this);
    --state_->total;
    if (--state_->byAddress[address_] == 0) state_->byAddress.erase(address_);
}

void Occupancy::Seat::idle(std::function<void()> close) {
    const std::scoped_lock lock(state_->mutex);
    state_->leaveQueue(*this);
    idle_ = true;
    close_ = std::move(close);
    queued_ = state_->idle.insert(state_->idle.end(), this);
}

void Occupancy::Seat::busy() {
    const std::scoped_lock lock(state_->mutex);
    state_->leaveQueue(*this);
}

std::unique_ptr<Occupancy::Seat> Occupancy::enter(const std::string& address) {
    std::function<void()> makeRoom;
    {
        const std::scoped_lock lock(state_->mutex);
        const auto found = state_->byAddress.find(address);
        const size_t most = state_->limits.perAddress;
        if (most > 0 && found != state_->byAddress.end() && found->second >= most) return nullptr;
        if (state_->total >= state_->limits.total) {
            if (state_->idle.empty()) return nullptr;
            Seat& longest = *state_->idle.front();
            makeRoom = std::move(longest.close_);
            state_->leaveQueue(longest);
        }
        ++state_->byAddress[address];
        ++state_->total;
    }
    // Outside the lock, as closing may give up the seat at once.
    if (makeRoom) makeRoom();
    return std::make_unique<Seat>(state_, address);
}

}  // namespace quimbly::server
