/*
 * Books the bytes of unread answers against a shared total and against their address, and hands
 * freed bytes to waiting shares. The books change under the state's mutex: give returns what a
 * share held, take enters the new amount, serve grants waiters what now fits, and forget drops an
 * address entry that is no longer used. Grants are gathered in a list and told after the lock is
 * let go. Sizes up to alwaysFits stay out of the books when asked for.
 */
#include "server/net/answer_room.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quimbly::server {
namespace {

using Told = std::vector<std::pair<std::function<void(AnswerRoom::Grant)>, AnswerRoom::Grant>>;

/// Outside the lock, as a grant may post to another thread at once.
void tell(Told& told) {
    for (auto& [granted, grant] : told) granted(grant);
}

}  // namespace

// With 160 MiB this yields the header's defaults: 64 MiB for an address, a floor of 16 MiB with 1
// MiB for each address, and 64 MiB for made answers that wait, 16 MiB of them from one address.
// The two maxima keep one whole piece possible in a small room: 320 KiB would give a floor of 32
// KiB, which is raised to 64 KiB.
AnswerLimits AnswerLimits::ofSize(size_t total) {
    AnswerLimits limits;
    limits.total = total;
    limits.perAddress = total / 5 * 2;
    limits.floor = std::max(total / 10, limits.piece);
    limits.floorPerAddress = std::max(limits.floor / 16, limits.piece);
    limits.waiting = total / 5 * 2;
    limits.waitingPerAddress = limits.waiting / 4;
    return limits;
}

const AnswerLimits& AnswerRoom::limits() const {
    return state_->limits;
}

AnswerRoom::Share::Share(const AnswerRoom& room, std::string address)
    : state_(room.state_), address_(std::move(address)) {}

AnswerRoom::Share::~Share() {
    // The queue holds a plain pointer to this share, so it leaves the queue first. After that no
    // other thread can grant it anything, and release gives back even a grant that came just
    // before.
    stopWaiting();
    release();
}

size_t AnswerRoom::Share::held() const {
    // A serve run by another share's call may set bytes_ from its thread.
    const std::scoped_lock lock(state_->mutex);
    return bytes_;
}

size_t AnswerRoom::Share::upTo(size_t size) {
    if (size <= state_->limits.alwaysFits) return release(), size;
    Told told;
    size_t bytes = 0;
    {
        const std::scoped_lock lock(state_->mutex);
        Address& address = state_->addresses[address_];
        state_->give(*this, address);
        // Waiters are served before this share takes anything. If one is still left, the share
        // ends with nothing, as its old bytes are given back above.
        state_->serve(told);
        if (state_->waiters == 0) {
            // hold may push the counts past their limits, and the unsigned difference would then
            // wrap to a huge size.
            const auto left = [](size_t limit, size_t taken) { return limit > taken ? limit - taken : 0; };
            bytes = std::min({size, left(state_->limits.total, state_->total),
                              left(state_->limits.perAddress, address.taken)});
            if (bytes > 0) state_->take(*this, address, bytes, false);
        }
        state_->forget(address_);
    }
    tell(told);
    return bytes;
}

std::optional<AnswerRoom::Grant> AnswerRoom::Share::ask(size_t size, bool made,
                                                        std::function<void(Grant)> granted) {
    if (size <= state_->limits.alwaysFits) return release(), Grant::Room;
    Told told;
    std::optional<Grant> now;
    {
        const std::scoped_lock lock(state_->mutex);
        Address& address = state_->addresses[address_];
        if (bytes_ >= size) {
            // Less of what it holds, where it holds it.
            const bool floor = fromFloor_;
            state_->give(*this, address);
            state_->take(*this, address, size, floor);
            now = floor ? Grant::Floor : Grant::Room;
        } else {
            state_->give(*this, address);
            // A made answer that breaks either waiting bound may not queue. With the default
            // limits one of 20 MiB is over the 16 MiB of its address, so it is granted now or
            // refused.
            if (made && (state_->waitingMade + size > state_->limits.waiting ||
                         address.waitingMade + size > state_->limits.waitingPerAddress)) {
                // Only if it could not go at once.
                if (state_->waiters == 0) now = state_->fit(address, size);
                if (now) {
                    state_->take(*this, address, size, *now == Grant::Floor);
                } else {
                    now = Grant::Refused;
                }
            } else {
                wanted_ = size;
                made_ = made;
                waiting_ = true;
                // Told only if it has to wait, which the turn below may spare it.
                granted_ = nullptr;
                address.waiters.push_back(this);
                if (made) {
                    address.waitingMade += size;
                    state_->waitingMade += size;
                }
                ++state_->waiters;
                if (!address.inTurn) {
                    // The iterator is kept so that leaveQueue can erase the entry directly; the
                    // splicing in serve leaves it valid.
                    address.turn = state_->turns.insert(state_->turns.end(), address_);
                    address.inTurn = true;
                }
            }
        }
        state_->serve(told);
        if (waiting_) {
            granted_ = std::move(granted);
        } else if (!now) {
            // Its turn came at once.
            const auto mine = std::ranges::find_if(told, [](const auto& grant) { return !grant.first; });
            now = mine->second;
            // The empty function marks this call's own grant, as granted_ was cleared before serve
            // ran. It has to come off the list, since tell would throw on calling it.
            told.erase(mine);
        }
        state_->forget(address_);
    }
    tell(told);
    return now;
}

bool AnswerRoom::Share::stopWaiting() {
    const std::scoped_lock lock(state_->mutex);
    if (!waiting_) return false;
    // Leaving the queue frees no bytes, so nobody else has to be served here.
    state_->leaveQueue(*this, state_->addresses[address_]);
    granted_ = nullptr;
    state_->forget(address_);
    return true;
}

void AnswerRoom::Share::hold(size_t size) {
    if (size <= state_->limits.alwaysFits && bytes_ == 0) return;
    Told told;
    {
        const std::scoped_lock lock(state_->mutex);
        Address& address = state_->addresses[address_];
        // Has to be read before give, which clears both fields. No limit is checked here, so the
        // totals may end above them.
        const bool floor = bytes_ > 0 && fromFloor_;
        const bool less = size < bytes_;
        state_->give(*this, address);
        state_->take(*this, address, size, floor);
        if (less) state_->serve(told);
        state_->forget(address_);
    }
    tell(told);
}

void AnswerRoom::Share::release() {
    // Small answers are not counted, which keeps a live vesk's many small ones off the lock.
    if (bytes_ == 0) return;
    Told told;
    {
        const std::scoped_lock lock(state_->mutex);
        state_->give(*this, state_->addresses[address_]);
        state_->serve(told);
        state_->forget(address_);
    }
    tell(told);
}

std::optional<AnswerRoom::Grant> AnswerRoom::State::fit(const Address& address, size_t size) const {
    if (total + size <= limits.total && address.taken + size <= limits.perAddress) return Grant::Room;
    // Floor bytes count in address.taken too, but perAddress is not tested here: an address with
    // its 64 MiB used up can still get 16 pieces of 64 KiB from its 1 MiB of floor, if the floor
    // as a whole has room.
    if (size <= limits.piece && floorTotal + size <= limits.floor &&
        address.floorTaken + size <= limits.floorPerAddress) {
        return Grant::Floor;
    }
    return std::nullopt;
}

void AnswerRoom::State::serve(Told& told) {
    // Once nothing that is counted could fit anywhere, as soon after the room that freed is given, the rest
    // of the turn is not looked at.
    const auto full = [this, smallest = limits.alwaysFits + 1] {
        return total + smallest > limits.total && floorTotal + smallest > limits.floor;
    };
    // Passes repeat until one grants nothing. If A has two waiters and B one, and all fit, the
    // grants go A, B, A.
    for (bool granted = true; granted && waiters > 0 && !full();) {
        granted = false;
        // One grant for each address in turn; those served go to the end of the turn, in their order.
        std::list<std::string> served;
        for (auto turn = turns.begin(); turn != turns.end() && !full();) {
            // The lookup cannot miss, as forget keeps an address that has waiters.
            Address& address = addresses.find(*turn)->second;
            const auto waiter = std::ranges::find_if(address.waiters, [&](const Share* share) {
                return fit(address, share->wanted_).has_value();
            });
            if (waiter == address.waiters.end()) {
                ++turn;
                continue;
            }
            Share& share = **waiter;
            const Grant grant = *fit(address, share.wanted_);
            // Copied, as leaveQueue sets wanted_ to zero before take needs it.
            const size_t size = share.wanted_;
            told.emplace_back(std::exchange(share.granted_, nullptr), grant);
            const auto next = std::next(turn);
            // Which takes the address out of the turn when it was its last waiter.
            leaveQueue(share, address);
            take(share, address, size, grant == Grant::Floor);
            granted = true;
            // Moved aside and not to the end of turns, or this same pass would meet the address
            // again.
            if (address.inTurn) served.splice(served.end(), turns, turn);
            turn = next;
        }
        turns.splice(turns.end(), served);
    }
}

// Overwrites bytes_ without subtracting the old amount, so give has to come first; for a waiter,
// ask ran it before queueing. A floor grant of 64 KiB adds to address.taken, floorTotal and
// floorTaken, but not to total.
void AnswerRoom::State::take(Share& share, Address& address, size_t size, bool fromFloor) {
    share.bytes_ = size;
    share.fromFloor_ = fromFloor && size > 0;
    address.taken += size;
    (share.fromFloor_ ? floorTotal : total) += size;
    if (share.fromFloor_) address.floorTaken += size;
}

// Undoes take, so fromFloor_ has to be read before it is reset. For a share that holds nothing, no
// count changes.
void AnswerRoom::State::give(Share& share, Address& address) {
    address.taken -= share.bytes_;
    (share.fromFloor_ ? floorTotal : total) -= share.bytes_;
    if (share.fromFloor_) address.floorTaken -= share.bytes_;
    share.bytes_ = 0;
    share.fromFloor_ = false;
}

// Keeps an address in turns only while it has waiters. The waiting counts are lowered first, while
// wanted_ and made_ still describe the request.
void AnswerRoom::State::leaveQueue(Share& share, Address& address) {
    address.waiters.remove(&share);
    if (share.made_) {
        address.waitingMade -= share.wanted_;
        waitingMade -= share.wanted_;
    }
    share.waiting_ = false;
    share.wanted_ = 0;
    share.made_ = false;
    --waiters;
    if (address.waiters.empty() && address.inTurn) {
        turns.erase(address.turn);
        address.inTurn = false;
    }
}

// Keeps the map from growing with addresses that hold and want nothing. Callers run it last under
// the lock, because erasing the entry ends their reference to it.
void AnswerRoom::State::forget(const std::string& name) {
    const auto found = addresses.find(name);
    if (found != addresses.end() && found->second.taken == 0 && found->second.waiters.empty()) {
        addresses.erase(found);
    }
}

}  // namespace quimbly::server
