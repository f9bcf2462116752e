// QUIMBLY_STORM_SEEDS=FIRST-LAST runs other seeds than the usual few, and prints what they reached. With
// QUIMBLY_LOG set as well, a seed tells its whole story.

#include "storm/storm.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace quimbly::sim {
namespace {

Reach weather(uint64_t first, uint64_t last) {
    Reach reach;
    for (uint64_t seed = first; seed <= last && !testing::Test::HasFailure(); ++seed) {
        // Said beforehand, since a sanitizer's finding ends the program.
        fmt::print(stderr, "seed {}\n", seed);
        Storm storm(seed, reach);
        storm.rage(4min);
        storm.expectRecovery();
    }
    return reach;
}

TEST(Storms, BreakNothingAndLeaveEveryPhoneAbleToVesk) {
    if (const char* const range = std::getenv("QUIMBLY_STORM_SEEDS")) {
        unsigned first = 0, last = 0;
        ASSERT_GE(std::sscanf(range, "%u-%u", &first, &last), 1)
            << "QUIMBLY_STORM_SEEDS is FIRST or FIRST-LAST";
        for (const auto& [event, count] : weather(first, std::max(first, last)))
            fmt::print("{}: {}\n", event, count);
        return;
    }

    // A storm proves nothing if its people no longer find their way through the screens.
    const Reach reach = weather(1, 8);
    for (const char* event : {"watermark", "watermark secret", "row N", "row CR", "live DL", "vesk replaced",
                              "sign-in", "restart", "scene veskgroups", "scene vesktbfavs"}) {
        EXPECT_TRUE(HasFailure() || reach.contains(event)) << "never reached: " << event;
    }
}

}  // namespace
}  // namespace quimbly::sim
