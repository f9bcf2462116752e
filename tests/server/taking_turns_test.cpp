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

}  // namespace
}  // namespace quimbly::server
