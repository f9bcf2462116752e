/*
 * Files user reports through the cloud and checks the limits on them: a reason that is too long is
 * refused, and after ten accepted reports a user's next one is turned away. One test files them
 * one by one, the other all at once, to show that the count also holds when requests overlap.
 */
#include "cloud/cloud_test.h"

namespace quimbly::test {
namespace {

using CloudReports = CloudTest;

Json reportBy(const User& user, const std::string& reason) {
    return {{"fromUserId", user.id},   {"fromEmail", user.email}, {"fromFirst", "Ann"},
            {"fromFull", "Ann Smith"}, {"aboutUsername", "bram"}, {"aboutFull", "Bram Vos"},
            {"reasonShort", "Spam"},   {"reasonLong", reason}};
}

TEST_F(CloudReports, AUserFilesAFewShortReportsADay) {
    User &ann = newUser(), &bob = newUser();
    // The refused report does not use up the allowance, since ten more are accepted after it.
    EXPECT_EQ(ann.create("UserReport", reportBy(ann, std::string(4100, 'x'))).code, kForbidden);
    for (int n = 0; n < 10; ++n) {
        ASSERT_EQ(ann.create("UserReport", reportBy(ann, std::string(3000, 'x'))).code, kOk) << n;
    }
    EXPECT_EQ(ann.create("UserReport", reportBy(ann, "Once more")).code, kTooMany);
    EXPECT_EQ(bob.create("UserReport", reportBy(bob, "Rude")).code, kOk);
}

TEST_F(CloudReports, ReportsFiledAtOnceAreCountedOneAfterAnother) {
    User& ann = newUser();
    int answers = 0, filed = 0;
    for (int n = 0; n < 12; ++n) {
        ann.cloud.createObject("UserReport", reportBy(ann, "At once"), [&](const CloudReply& reply) {
            ++answers;
            filed += reply.ok();
        });
    }
    // Counts answers of either kind, so the wait ends once refused reports have answered too.
    waitUntil([&] { return answers == 12; });
    EXPECT_EQ(filed, 10);
    EXPECT_EQ(ann.create("UserReport", reportBy(ann, "Once more")).code, kTooMany);
}

}  // namespace
}  // namespace quimbly::test
