#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quimbly::server {

struct BodyLimits {
    /// Smaller bodies are not counted at all.
    size_t alwaysFits = 64 << 10;
    size_t total = 128 << 20;
    /// For one user; all who send without a token count as one user together.
    size_t perUser = 32 << 20;
    /// For one address, whoever sends from it: less than half of all, so that two cannot take it all.
    size_t perAddress = 48 << 20;
};

/// Caps the memory that the large request bodies of all connections take together, and what one user's and
/// one address's take, so that no crowd of endless uploads and no single user can keep anybody else's vesk
/// out. Small bodies always fit. Shares may live on different threads.
class BodyBudget {
    struct State;

public:
    explicit BodyBudget(BodyLimits limits = {}) : state_(std::make_shared<State>(limits)) {}

    /// One connection's part of the budget, which counts against its address and its sender.
    class Share {
    public:
        Share(const BodyBudget& budget, const std::string& address)
            : state_(budget.state_), senders_{"address " + address, kNobody} {}
        ~Share() { resize(0); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        /// Counts what follows against this user, or against nobody for an empty id, and against this address
        /// in place of the connection's, as a proxy may name the one that it serves. Only while it is empty.
        void belongTo(const std::string& user, const std::string& address) {
            if (bytes_ > 0) return;
            senders_ = {"address " + address, user.empty() ? kNobody : "user " + user};
        }

        /// Whether a body of this size fits. One that does not is not held, so that it keeps nobody else out.
        bool resize(size_t size) {
            // Small bodies are not counted, which keeps a live vesk's many small ones off the lock.
            const size_t bytes = size <= state_->limits.alwaysFits ? 0 : size;
            if (bytes == 0 && bytes_ == 0) return true;
            const std::scoped_lock lock(state_->mutex);
            if (bytes > bytes_ && bytes > room()) return false;
            apply(bytes);
            return true;
        }

    private:
        static inline const std::string kNobody = "nobody";

        /// The most that this share could hold, with what all the others hold. Under the lock.
        size_t room() const {
            const auto left = [this](size_t limit, size_t taken) {
                const size_t others = taken - bytes_;
                return limit > others ? limit - others : 0;
            };
            size_t most = left(state_->limits.total, state_->total);
            const std::array<size_t, 2> limits{state_->limits.perAddress, state_->limits.perUser};
            for (size_t i = 0; i < senders_.size(); ++i) {
                const auto found = state_->taken.find(senders_[i]);
                most = std::min(most, left(limits[i], found == state_->taken.end() ? 0 : found->second));
            }
            return most;
        }

        /// Under the lock.
        void apply(size_t bytes) {
            state_->total = state_->total - bytes_ + bytes;
            for (const std::string& sender : senders_) {
                size_t& taken = state_->taken[sender];
                taken = taken - bytes_ + bytes;
                if (taken == 0) state_->taken.erase(sender);
            }
            bytes_ = bytes;
        }

        std::shared_ptr<State> state_;
        std::array<std::string, 2> senders_;  ///< the address and the user
        size_t bytes_ = 0;
    };

private:
    struct State {
        explicit State(BodyLimits given) : limits(given) {}
        const BodyLimits limits;
        std::mutex mutex;
        size_t total = 0;
        std::map<std::string, size_t, std::less<>> taken;
    };

    std::shared_ptr<State> state_;
};

}  // namespace quimbly::server
