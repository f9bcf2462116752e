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
    EXPECT_EQ(ann.create("UserReport", reportBy(ann, std::string(4100, 'x'))).code, kForbidden);
    for (int n = 0; n < 10; ++n) {
        ASSERT_EQ(ann.create("UserReport", reportBy(ann, std::string(3000, 'x'))).code, kOk) << n;
    }
    EXPECT_EQ(ann.create("UserReport", reportBy(ann, "Once more")).code, kTooMany);
    EXPECT_EQ(bob.create("UserReport", reportBy(bob, "Rude")).code, kOk);
}

}  // namespace
}  // namespace quimbly::test
