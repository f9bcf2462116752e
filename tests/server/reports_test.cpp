/*
 * Posts user reports to a whole backend and checks two limits: how many one person may file within
 * a day, and how long the text may be.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include "backend_fixture.h"

namespace quimbly::server {
namespace {

class Reports : public BackendFixture {
protected:
    Answer report(const Account& from, const std::string& reason = "He was rude to me.") {
        return cloud("POST", "/classes/UserReport",
                     {{"fromEmail", "ann@example.org"},
                      {"fromFirst", "Ann"},
                      {"fromFull", "Ann Smith"},
                      {"aboutUsername", "bram"},
                      {"aboutFull", "Bram Vos"},
                      {"reasonShort", "Offensive behaviour"},
                      {"reasonLong", reason}},
                     from);
    }

    const Account ann_ = signUp("ann"), bob_ = signUp("bob");
};

TEST_F(Reports, AUserFilesTenReportsADay) {
    for (int n = 0; n < 10; ++n) {
        ASSERT_EQ(report(ann_).status, 201) << n;
        runtime_.advance(1h);
    }
    EXPECT_EQ(report(ann_).error(), "429/100");
    EXPECT_EQ(report(bob_).status, 201) << "Ann's reports take nothing of Bob's";
    // A day after the first, there is room for one more.
    runtime_.advance(14h + 1s);
    EXPECT_EQ(report(ann_).status, 201);
    EXPECT_EQ(report(ann_).error(), "429/100");
}

TEST_F(Reports, AReportHoldsAFewKilobytesOfText) {
    EXPECT_EQ(report(ann_, std::string(3000, 'x')).status, 201);
    EXPECT_EQ(report(ann_, std::string(4100, 'x')).error(), "400/119");
    const std::string escaped = Json(std::string(6000, '\x01')).dump();
    EXPECT_EQ(
        send("POST", "/parse/1/classes/UserReport", R"({"reasonLong":)" + escaped + "}", cloudHeaders(ann_))
            .status,
        413)
        << "refused before it is read";
}

}  // namespace
}  // namespace quimbly::server
