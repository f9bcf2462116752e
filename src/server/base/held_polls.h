#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace quimbly::server {

/// The long polls of every service that wait for news, by the address that they come from. A poll that waits
/// ties up a connection without leaving it idle, so an address may hold only so many at once. When
/// connections run short, the address that holds the most answers its oldest early, with the empty answer
/// after which a caller simply polls again, and so frees a connection that nothing else would.
class HeldPolls {
    struct Poll {
        uint64_t number;  ///< in the order of coming
        std::function<void()> answerEarly;
    };
    struct Address {
        std::list<Poll> polls;  ///< the oldest first
    };
    using Addresses = std::map<std::string, Address, std::less<>>;

public:
    /// A waiting poll's place, given up with this object.
    class Place {
    public:
        Place() = default;
        Place(Place&& other) noexcept { *this = std::move(other); }
        Place& operator=(Place&& other) noexcept;
        ~Place() { leave(); }

    private:
        friend class HeldPolls;
        Place(HeldPolls& owner, Addresses::iterator address, std::list<Poll>::iterator poll)
            : owner_(&owner), address_(address), poll_(poll) {}
        void leave();

        HeldPolls* owner_ = nullptr;
        Addresses::iterator address_;
        std::list<Poll>::iterator poll_;
    };

    explicit HeldPolls(size_t perAddress) : perAddress_(perAddress) {}
    HeldPolls(const HeldPolls&) = delete;
    HeldPolls& operator=(const HeldPolls&) = delete;

    /// A place for a poll from `address`, or none while the address holds its share. `answerEarly` answers
    /// the poll at once with nothing new, and so gives up its place.
    std::optional<Place> hold(const std::string& address, std::function<void()> answerEarly);

    /// Answers the oldest poll of the address that holds the most, or of the one among those whose oldest is
    /// oldest. False when no poll waits.
    bool answerOneEarly();

    size_t size() const { return size_; }

private:
    /// The number of polls, and the oldest one's number reversed, so that the last rank answers first.
    using Rank = std::tuple<size_t, uint64_t, const std::string*>;

    static Rank rankOf(Addresses::iterator address);
    void unrank(Addresses::iterator address);
    void rank(Addresses::iterator address);

    const size_t perAddress_;
    Addresses addresses_;
    std::set<Rank> ranks_;
    size_t size_ = 0;
    uint64_t nextNumber_ = 0;
};

}  // namespace quimbly::server
