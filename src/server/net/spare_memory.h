#pragma once

#include <malloc.h>

#include <atomic>
#include <cstddef>

namespace quimbly::server {

/// Gives the memory that ended connections held back to the system. The heap is set to shrink only rarely,
/// so without this a crowd of abandoned requests would leave the server as large as it made it.
class SpareMemory {
public:
    /// What a connection had buffered at most; any thread.
    void released(size_t bytes) { released_ += bytes; }

    /// Worth calling now and then: it trims only once enough has been let go of, as every trim holds up
    /// whatever else changes the address space meanwhile.
    void giveBack() {
        if (released_ < kWorthTrimming) return;
        released_ = 0;
        malloc_trim(kKeptAtTheTop);
    }

private:
    static constexpr size_t kWorthTrimming = 16 << 20;
    static constexpr size_t kKeptAtTheTop = 16 << 20;

    std::atomic<size_t> released_ = 0;
};

}  // namespace quimbly::server
