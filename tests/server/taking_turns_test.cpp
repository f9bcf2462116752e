#include <gmock/gmock.h>

#include "manual_runtime.h"
#include "server/base/taking_turns.h"

namespace quimbly::server {
namespace {

using namespace std::chrono_literals;

TEST(TakingTurns, RunsAFewAtOnceAndGivesUpOnWhatWaitedTooLong) {
    ManualRuntime runtime;
    TakingTurns turns(runtime, Runtime::Worker::Hashing,
                      {.mostPerParty = 2, .mostInAll = 3, .atOnce = 2, .longestWait = 3s});
    std::string log;
    const auto piece = [&](const std::string& party, char name) {
        return turns.submit(
            party, [&log, name] { log += name; }, [&log] { log += '.'; },
            [&log, name] { log += std::string("late ") + name + ' '; });
    };
    // Two run at once; two more of A's may wait, and three in all.
    for (char name : {'a', 'b', 'c', 'd'}) EXPECT_TRUE(piece("A", name));
    EXPECT_FALSE(piece("A", 'x'));
    EXPECT_TRUE(piece("B", 'e'));
    EXPECT_FALSE(piece("C", 'x'));
    EXPECT_EQ(runtime.pendingJobs(), 2);

    // B's turn comes before A's second, which is given up once it has waited for three seconds.
    runtime.finishJob();
    runtime.advance(2s);
    runtime.finishJob();
    runtime.advance(1s);
    EXPECT_EQ(log, "a.b.late d ");
    EXPECT_EQ(runtime.pendingJobs(), 2);
    runtime.finishJobs();
    EXPECT_EQ(log, "a.b.late d c.e.");

    EXPECT_TRUE(piece("C", 'f'));
    runtime.finishJobs();
    EXPECT_EQ(log, "a.b.late d c.e.f.");
}

TEST(TakingTurns, WhatIsCarriedOnIsNeitherRefusedNorGivenUpButCountsAgainstWhatComesAfter) {
    ManualRuntime runtime;
    TakingTurns turns(runtime, Runtime::Worker::Disk,
                      {.mostPerParty = 2, .mostInAll = 3, .atOnce = 1, .longestWait = 3s});
    std::string log;
    const auto piece = [&](const std::string& party, char name) {
        return turns.submit(
            party, [&log, name] { log += name; }, [&log] { log += '.'; },
            [&log, name] { log += std::string("late ") + name + ' '; });
    };
    EXPECT_TRUE(turns.submit(
        "A", [&log] { log += 'a'; },
        [&] {
            log += '.';
            turns.carryOn(
                "A", [&log] { log += 'b'; }, [&log] { log += '.'; });
        },
        [] {}));
    // All there may be waiting: A's own and three in all.
    EXPECT_TRUE(piece("B", 'c'));
    EXPECT_TRUE(piece("A", 'd'));
    EXPECT_TRUE(piece("A", 'e'));
    EXPECT_FALSE(piece("C", 'x'));

    // B's turn comes first, so that A's next piece finds A's share and everybody's taken.
    runtime.finishJob();
    EXPECT_FALSE(piece("A", 'x'));
    EXPECT_FALSE(piece("C", 'x'));
    runtime.advance(3s);
    runtime.finishJobs();
    EXPECT_EQ(log, "a.late d late e c.b.");
    EXPECT_TRUE(piece("C", 'f'));
}

}  // namespace
}  // namespace quimbly::server
