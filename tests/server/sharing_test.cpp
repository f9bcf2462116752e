#include <gmock/gmock.h>

#include "server/net/body_budget.h"

namespace quimbly::server {
namespace {

using namespace testing;

TEST(BodyBudget, NoUserNoAddressAndNotAllTakeMoreThanTheirPart) {
    const BodyBudget budget({.alwaysFits = 10, .total = 100, .perUser = 40, .perAddress = 60});
    // Whoever sends without a token counts as one user with all the others who do.
    BodyBudget::Share stranger(budget, "10.0.0.1"), other(budget, "10.0.0.2");
    EXPECT_TRUE(stranger.resize(40));
    EXPECT_FALSE(other.resize(11));
    EXPECT_TRUE(other.resize(10)) << "small bodies always fit";

    // A user counts as themselves wherever they send from, and as their address.
    BodyBudget::Share ann(budget, "10.0.0.3"), annElsewhere(budget, "10.0.0.4"), bob(budget, "10.0.0.3");
    ann.belongTo("ann");
    annElsewhere.belongTo("ann");
    bob.belongTo("bob");
    EXPECT_TRUE(ann.resize(40));
    EXPECT_FALSE(annElsewhere.resize(11));
    annElsewhere.resize(0);  // as a refused upload does
    EXPECT_FALSE(bob.resize(21));
    EXPECT_TRUE(bob.resize(20));

    BodyBudget::Share carol(budget, "10.0.0.5");
    carol.belongTo("carol");
    EXPECT_FALSE(carol.resize(11)) << "all is taken";
    // What a share gives up, and what ends with it, is free for others.
    stranger.resize(0);
    {
        BodyBudget::Share gone(budget, "10.0.0.6");
        EXPECT_TRUE(gone.resize(29));
    }
    EXPECT_TRUE(carol.resize(40));
    EXPECT_FALSE(carol.resize(41));
}

TEST(BodyBudget, BehindAProxyTheAddressIsNotCounted) {
    const BodyBudget budget({.alwaysFits = 10, .total = 100, .perUser = 40, .perAddress = 0});
    BodyBudget::Share ann(budget, "10.0.0.1"), bob(budget, "10.0.0.1");
    ann.belongTo("ann");
    bob.belongTo("bob");
    EXPECT_TRUE(ann.resize(40));
    EXPECT_TRUE(bob.resize(40));
}

}  // namespace
}  // namespace quimbly::server
