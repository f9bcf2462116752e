#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

namespace quimbly::server {

/// Caps the memory that the large request bodies of all connections take together. Small bodies always fit,
/// so a crowd of endless uploads cannot keep anybody's vesk out. Shares may live on different threads.
class BodyBudget {
public:
    /// One connection's part of the budget.
    class Share {
    public:
        explicit Share(const BodyBudget& budget) : total_(budget.total_) {}
        ~Share() { resize(0); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        /// Whether a body of this size fits.
        bool resize(size_t bytes) {
            const size_t change = bytes - std::exchange(bytes_, bytes);
            const size_t total = total_->fetch_add(change) + change;
            return bytes <= kAlwaysFits || total <= kTotal;
        }

    private:
        std::shared_ptr<std::atomic<size_t>> total_;
        size_t bytes_ = 0;
    };

private:
    static constexpr size_t kAlwaysFits = 64 << 10;
    static constexpr size_t kTotal = 128 << 20;

    std::shared_ptr<std::atomic<size_t>> total_ = std::make_shared<std::atomic<size_t>>(0);
};

}  // namespace quimbly::server
