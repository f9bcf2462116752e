/*
 * Checks two limiters without a network: BodyBudget shares out the bytes that request bodies may
 * take, and Occupancy the seats for connections. A Share asks for its new whole size with resize,
 * counts towards a user, an address and the total, and gives its part back when it ends. enter
 * returns a Seat, or null when there is no room; at the limit it may make room by running the
 * callback of a seat that can be spared.
 */
#include <gmock/gmock.h>

#include "server/net/body_budget.h"
#include "server/net/occupancy.h"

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
    ann.belongTo("ann", "10.0.0.3");
    annElsewhere.belongTo("ann", "10.0.0.4");
    bob.belongTo("bob", "10.0.0.3");
    EXPECT_TRUE(ann.resize(40));
    EXPECT_FALSE(annElsewhere.resize(11));
    annElsewhere.resize(0);  // as a refused upload does
    EXPECT_FALSE(bob.resize(21));
    // Ann's 40 and these 20 just reach the 60 of their address. The total is then 40 + 40 + 20 =
    // 100; the small body of 10 does not count towards it, or this would not fit.
    EXPECT_TRUE(bob.resize(20));

    BodyBudget::Share carol(budget, "10.0.0.5");
    carol.belongTo("carol", "10.0.0.5");
    EXPECT_FALSE(carol.resize(11)) << "all is taken";
    // What a share gives up, and what ends with it, is free for others.
    stranger.resize(0);
    {
        BodyBudget::Share gone(budget, "10.0.0.6");
        EXPECT_TRUE(gone.resize(29));
    }
    // The 40 and the 29 are free again, so 60 + 40 just reaches the total.
    EXPECT_TRUE(carol.resize(40));
    EXPECT_FALSE(carol.resize(41));
}

TEST(BodyBudget, TheAddressThatAProxyNamesIsCountedInPlaceOfTheProxys) {
    const BodyBudget budget({.alwaysFits = 10, .total = 100, .perUser = 40, .perAddress = 40});
    // All three begin at the proxy's address. Had they stayed there, Ann's 40 would leave no room
    // for Bob's 30.
    BodyBudget::Share ann(budget, "127.0.0.1"), bob(budget, "127.0.0.1"), carol(budget, "127.0.0.1");
    ann.belongTo("ann", "10.0.0.1");
    bob.belongTo("bob", "10.0.0.2");
    carol.belongTo("carol", "10.0.0.2");
    EXPECT_TRUE(ann.resize(40));
    EXPECT_TRUE(bob.resize(30));
    EXPECT_FALSE(carol.resize(11));
}

TEST(BodyBudget, WhatDoesNotFitIsNotHeld) {
    const BodyBudget budget({.alwaysFits = 10, .total = 100, .perUser = 100, .perAddress = 60});
    BodyBudget::Share first(budget, "10.0.0.1"), refused(budget, "10.0.0.1"), other(budget, "10.0.0.2");
    EXPECT_TRUE(first.resize(50));
    EXPECT_FALSE(refused.resize(20));
    // 50 + 50 is the whole total, so 20 still held for the refused share would leave too little.
    EXPECT_TRUE(other.resize(50)) << "the refused size is not held meanwhile";
}

TEST(Occupancy, OneAddressGetsItsShareAndTheLongestIdleMakeRoom) {
    Occupancy occupancy({.perAddress = 2, .total = 4});
    std::vector<std::string> closed;
    const auto closing = [&closed](std::string name) { return [&closed, name] { closed.push_back(name); }; };

    auto a1 = occupancy.enter("a"), a2 = occupancy.enter("a");
    EXPECT_EQ(occupancy.enter("a"), nullptr);
    // The old seat goes first: in a plain assignment the new one would be asked for while a2 still
    // held its place.
    a2.reset();
    a2 = occupancy.enter("a");
    ASSERT_NE(a2, nullptr);

    auto b1 = occupancy.enter("b"), c1 = occupancy.enter("c");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(occupancy.enter("d"), nullptr) << "full, and nobody idle";

    a1->idle(closing("a1"));
    b1->idle(closing("b1"));
    c1->idle(closing("c1"));
    // b1 is in use again and may not be closed, though it went idle before c1.
    b1->busy();
    auto d1 = occupancy.enter("d");
    ASSERT_NE(d1, nullptr);
    EXPECT_THAT(closed, ElementsAre("a1"));
    // The place of a1 passed to d1 when its callback ran. Letting go of the seat now frees no
    // second one, so c1 has to close for d2.
    a1.reset();
    auto d2 = occupancy.enter("d");
    EXPECT_THAT(closed, ElementsAre("a1", "c1"));
    EXPECT_EQ(occupancy.enter("d"), nullptr);
}

TEST(Occupancy, AtTheLimitAHeldPollAnsweredEarlyMakesRoom) {
    Occupancy occupancy({.perAddress = 0, .total = 2});
    auto a = occupancy.enter("a"), b = occupancy.enter("b");
    int answered = 0;
    // Stands for answering a held poll early: true the first time, false once none is left.
    const auto answerOne = [&answered] { return ++answered == 1; };
    EXPECT_NE(occupancy.enter("c", answerOne), nullptr) << "the poll's connection ends soon";
    EXPECT_EQ(occupancy.enter("d", answerOne), nullptr) << "no poll was left to answer";
    EXPECT_EQ(answered, 2);
}

TEST(Occupancy, ThoseClosingGiveWayBeforeThoseWaitingForARequest) {
    Occupancy occupancy({.perAddress = 0, .total = 3});
    std::vector<std::string> closed;
    const auto closing = [&closed](std::string name) { return [&closed, name] { closed.push_back(name); }; };
    auto idle = occupancy.enter("a"), lingering = occupancy.enter("b"), later = occupancy.enter("c");
    idle->idle(closing("idle"));
    lingering->closing(closing("lingering"));
    later->closing(closing("later"));
    // Both closing seats go before the idle one, though that has waited longest, and the last to
    // begin closing goes first.
    auto d = occupancy.enter("d");
    auto e = occupancy.enter("e");
    EXPECT_THAT(closed, ElementsAre("later", "lingering"));
    EXPECT_NE(e, nullptr);
}

TEST(Occupancy, AtTheLimitTheAddressThatHoldsTheMostGivesWay) {
    Occupancy occupancy({.perAddress = 0, .total = 4});
    std::vector<std::string> closed;
    std::vector<std::unique_ptr<Occupancy::Seat>> seats;
    for (const char* address : {"a", "a", "b", "a"}) {
        seats.push_back(occupancy.enter(address));
        const std::string name = address + std::to_string(seats.size());
        seats.back()->evictable([&closed, name] { closed.push_back(name); });
    }
    // Address a holds three of the four seats, so it loses a1. With a2 and a4 it still holds the
    // most, so it cannot push out others for itself, and d takes the place of a2.
    auto c = occupancy.enter("c");
    ASSERT_NE(c, nullptr);
    EXPECT_THAT(closed, ElementsAre("a1")) << "the oldest of the address that holds the most";
    EXPECT_EQ(occupancy.enter("a"), nullptr) << "it holds the most still";
    EXPECT_NE(occupancy.enter("d"), nullptr);
    EXPECT_THAT(closed, ElementsAre("a1", "a2"));
}

TEST(Occupancy, BehindAProxyOnlyTheTotalIsBounded) {
    // A perAddress of 0 sets no limit for one address, so the total of three is what refuses the
    // fourth.
    Occupancy occupancy({.perAddress = 0, .total = 3});
    std::vector<std::unique_ptr<Occupancy::Seat>> seats;
    for (int i = 0; i < 3; ++i) seats.push_back(occupancy.enter("proxy"));
    EXPECT_THAT(seats, Each(NotNull()));
    EXPECT_EQ(occupancy.enter("proxy"), nullptr);
}

}  // namespace
}  // namespace quimbly::server
