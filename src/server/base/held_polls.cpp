#include "server/base/held_polls.h"

#include <limits>

namespace quimbly::server {

HeldPolls::Place& HeldPolls::Place::operator=(Place&& other) noexcept {
    if (this == &other) return *this;
    leave();
    owner_ = std::exchange(other.owner_, nullptr);
    address_ = other.address_;
    poll_ = other.poll_;
    return *this;
}

void HeldPolls::Place::leave() {
    HeldPolls* const owner = std::exchange(owner_, nullptr);
    if (!owner) return;
    owner->unrank(address_);
    address_->second.polls.erase(poll_);
    --owner->size_;
    if (address_->second.polls.empty()) {
        owner->addresses_.erase(address_);
    } else {
        owner->rank(address_);
    }
}

std::optional<HeldPolls::Place> HeldPolls::hold(const std::string& address,
                                                std::function<void()> answerEarly) {
    auto found = addresses_.find(address);
    if (found == addresses_.end()) {
        found = addresses_.emplace(address, Address()).first;
    } else if (found->second.polls.size() >= perAddress_) {
        return std::nullopt;
    } else {
        unrank(found);
    }
    auto& polls = found->second.polls;
    const auto poll = polls.insert(polls.end(), {nextNumber_++, std::move(answerEarly)});
    ++size_;
    rank(found);
    return Place(*this, found, poll);
}

bool HeldPolls::answerOneEarly() {
    if (ranks_.empty()) return false;
    auto& polls = addresses_.find(*std::get<const std::string*>(*ranks_.rbegin()))->second.polls;
    // The answer gives up the place, and with it what holds this.
    const std::function<void()> answer = std::move(polls.front().answerEarly);
    answer();
    return true;
}

HeldPolls::Rank HeldPolls::rankOf(Addresses::iterator address) {
    const auto& polls = address->second.polls;
    return {polls.size(), std::numeric_limits<uint64_t>::max() - polls.front().number, &address->first};
}

void HeldPolls::unrank(Addresses::iterator address) {
    ranks_.erase(rankOf(address));
}

void HeldPolls::rank(Addresses::iterator address) {
    ranks_.insert(rankOf(address));
}

}  // namespace quimbly::server
