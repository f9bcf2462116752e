/*
 * Limits password guessing with two tallies, one by sender and one by account. An Attempt enters
 * the sender's tally when it is built and the account's in `isFor`, and its destructor leaves
 * both, recording a failure if the outcome was one. Attempts share ownership of the counts, so
 * they may outlive the LoginLimits.
 */
#include "server/cloud/login_limits.h"

#include <unordered_map>

#include "server/base/recent_events.h"
#include "server/base/sender.h"
#include "server/cloud/cloud_error.h"

namespace quimbly::server {
namespace {

using namespace std::chrono_literals;

constexpr auto kSpan = 15min;
constexpr size_t kFailuresPerAccount = 10;
constexpr size_t kFailuresPerSender = 50;

/// The recent failures and the logins under way of each account, or of each address.
class Tally {
public:
    explicit Tally(size_t most) : most_(most) {}

    /// Refuses the login when the key has as many as it may.
    void enter(const std::string& key, Time now) {
        // Looked up without `[]`, so that a refused login leaves no entry behind.
        const auto found = underWay_.find(key);
        const size_t underWay = found == underWay_.end() ? 0 : found->second;
        // With 7 recent failures and 3 logins under way, an account's next login is refused, as 7
        // + 3 reaches 10.
        if (failures_.count(key, now) + underWay >= most_) {
            refuse(CloudError::TooManyRequests, "Too many failed logins. Try again later.");
        }
        ++underWay_[key];
    }

    void leave(const std::string& key, Time arrival, bool failed) {
        if (--underWay_[key] == 0) underWay_.erase(key);
        if (failed) failures_.add(key, arrival);
    }

    void forget(const std::string& key) { failures_.forget(key); }

private:
    size_t most_;
    RecentEvents failures_{kSpan};
    /// Only the keys with logins under way.
    std::unordered_map<std::string, size_t> underWay_;
};

}  // namespace

struct LoginLimits::Counts {
    Tally senders{kFailuresPerSender};
    Tally accounts{kFailuresPerAccount};
};

LoginLimits::LoginLimits() : counts_(std::make_shared<Counts>()) {}

std::shared_ptr<LoginLimits::Attempt> LoginLimits::start(const Exchange& call) {
    return std::make_shared<Attempt>(counts_, senderOf(call), call.arrival());
}

void LoginLimits::forgive(const std::string& userId) {
    counts_->accounts.forget(userId);
}

LoginLimits::Attempt::Attempt(std::shared_ptr<Counts> counts, std::string sender, Time arrival)
    : counts_(std::move(counts)), sender_(std::move(sender)), arrival_(arrival) {
    // If this throws, the destructor does not run, so a refused sender is not taken off a tally it
    // never entered.
    counts_->senders.enter(sender_, arrival_);
}

void LoginLimits::Attempt::isFor(const std::string& userId) {
    counts_->accounts.enter(userId, arrival_);
    // Set only after `enter` has let the login in; an account that was refused stays empty here,
    // and the destructor then skips its tally.
    account_ = userId;
}

LoginLimits::Attempt::~Attempt() {
    const bool failed = outcome_ == Outcome::Failed;
    counts_->senders.leave(sender_, arrival_, failed);
    if (account_.empty()) return;
    counts_->accounts.leave(account_, arrival_, failed);
    if (outcome_ == Outcome::Succeeded) counts_->accounts.forget(account_);
}

}  // namespace quimbly::server
