/*
 * Drives AnswerRoom through named shares and checks who gets room at once, who waits and who is
 * refused, with limits small enough to add up by hand. A request that has to wait leaves a
 * callback behind, and the callbacks write to one list, from which the tests read the order of
 * later grants. Releasing a share is what lets waiting ones in, so the order of calls within a
 * test is part of what it checks.
 */
#include <deque>

#include <gmock/gmock.h>

#include "server/net/answer_room.h"

namespace quimbly::server {
namespace {

using namespace testing;
using Grant = AnswerRoom::Grant;

constexpr AnswerLimits kLimits{.alwaysFits = 10,
                               .total = 100,
                               .perAddress = 60,
                               .floor = 40,
                               .floorPerAddress = 20,
                               .piece = 20,
                               .waiting = 50,
                               .waitingPerAddress = 30};

/// Shares by name, each from the address given, and the grants in the order they came.
class Room {
public:
    AnswerRoom::Share& share(const std::string& name, const std::string& address) {
        // The first use of a name fixes its address: try_emplace returns the existing share
        // afterwards and ignores the address passed.
        return shares_.try_emplace(name, room_, address).first->second;
    }
    AnswerRoom::Share& operator[](const std::string& name) { return shares_.at(name); }

    /// "now" when it is given at once.
    std::string ask(const std::string& name, const std::string& address, size_t size, bool made) {
        // The callback can run long after this call has returned, so it keeps its own copy of the
        // name.
        const auto now = share(name, address).ask(size, made, [this, name](Grant grant) {
            granted.push_back(name + (grant == Grant::Floor ? " floor" : ""));
        });
        if (!now) return "waits";
        return *now == Grant::Refused ? "refused" : *now == Grant::Floor ? "floor now" : "now";
    }

    // Declared ahead of the shares and so destroyed after them, because their callbacks write to
    // it.
    std::vector<std::string> granted;

private:
    AnswerRoom room_{kLimits};
    std::map<std::string, AnswerRoom::Share> shares_;
};

TEST(AnswerRoom, AnAnswerMadeToFitTakesWhatIsLeftButNothingPastThoseWhoWait) {
    Room room;
    EXPECT_EQ(room.share("first", "10.0.0.1").upTo(80), 60u) << "what its address has left";
    EXPECT_EQ(room.share("second", "10.0.0.2").upTo(80), 40u) << "what all have left";
    EXPECT_EQ(room.share("small", "10.0.0.3").upTo(8), 8u) << "small ones always fit";
    EXPECT_EQ(room.ask("made", "10.0.0.3", 30, true), "waits") << "too large for the floor";

    room["first"].release();
    EXPECT_THAT(room.granted, ElementsAre("made"));
    EXPECT_EQ(room.ask("piece", "10.0.0.4", 15, false), "now");
    // 40 + 30 + 15 = 85 are held, so 25 more would pass the total of 100, and 25 is also over the
    // piece size of 20 that the floor takes.
    EXPECT_EQ(room.ask("large", "10.0.0.4", 25, false), "waits");
    EXPECT_EQ(room.share("fitted", "10.0.0.5").upTo(15), 0u) << "the one that waits comes first";
    room["piece"].release();
    EXPECT_THAT(room.granted, ElementsAre("made", "large"));
    // Held are now 40 + 30 + 25 = 95, which leaves 5. The 8 of "small" do not count towards the
    // total, or nothing would be left.
    EXPECT_EQ(room.share("fitted", "10.0.0.5").upTo(15), 5u);

    // What ends with a share, waiting or holding, is free for others.
    room["second"].release();
    EXPECT_EQ(room.ask("later", "10.0.0.6", 30, true), "now");
}

TEST(AnswerRoom, AddressesTakeTurnsForTheRoomThatFrees) {
    Room room;
    for (const char* holder : {"h1", "h2", "h3", "h4"})
        EXPECT_EQ(room.ask(holder, std::string("10.0.1.") + holder[1], 25, true), "now");
    // A crowd from one address asks first, one from another after it; each too large for the floor.
    for (const char* crowd : {"a1", "a2", "a3", "a4", "a5"})
        EXPECT_EQ(room.ask(crowd, "10.0.0.1", 25, false), "waits");
    EXPECT_EQ(room.ask("b1", "10.0.0.2", 25, false), "waits");
    EXPECT_EQ(room.ask("b2", "10.0.0.2", 25, false), "waits");

    for (const char* holder : {"h1", "h2", "h3", "h4"}) room[holder].release();
    // Each release frees 25, room for just one answer, and the turn passes between the two
    // addresses although the crowd asked first.
    EXPECT_THAT(room.granted, ElementsAre("a1", "b1", "a2", "b2"));
    room["a1"].release();
    room["b1"].release();
    EXPECT_THAT(room.granted, ElementsAre("a1", "b1", "a2", "b2", "a3")) << "a3 waits for its address's room";
}

TEST(AnswerRoom, TheFloorGivesEachAddressItsNextPieceWhateverHoldsTheRest) {
    Room room;
    EXPECT_EQ(room.ask("held", "10.0.0.1", 60, true), "now");
    EXPECT_EQ(room.ask("held too", "10.0.0.2", 40, true), "now");
    EXPECT_EQ(room.ask("made", "10.0.0.3", 15, true), "floor now") << "small enough to be a piece";
    EXPECT_EQ(room.ask("larger", "10.0.0.4", 21, true), "waits") << "too large for the floor";

    // A crowd from one address has a piece's worth of the floor, and the others theirs.
    EXPECT_EQ(room.ask("a1", "10.0.0.5", 20, false), "floor now");
    for (const char* crowd : {"a2", "a3", "a4"}) EXPECT_EQ(room.ask(crowd, "10.0.0.5", 20, false), "waits");
    // The floor holds 15 + 20 = 35, and 15 more would pass its 40.
    EXPECT_EQ(room.ask("b1", "10.0.0.6", 15, false), "waits");
    EXPECT_EQ(room.ask("c1", "10.0.0.7", 20, false), "waits");
    room["made"].release();
    room["a1"].release();
    // Without "made" the floor holds 20, so b1 brings it to 35, while a2 is kept back by the 20
    // its address already has there. Once a1 goes, a2 fits, and c1 would then make 55.
    EXPECT_THAT(room.granted, ElementsAre("b1 floor", "a2 floor"));
    room["b1"].release();
    EXPECT_THAT(room.granted, ElementsAre("b1 floor", "a2 floor", "c1 floor"));
    room["a2"].release();
    EXPECT_THAT(room.granted, ElementsAre("b1 floor", "a2 floor", "c1 floor", "a3 floor"));

    // Room of all that frees goes to the floor's waiters too, and to the answer too large for the floor.
    room["held"].release();
    // 40 + 21 + 20 = 81 fit the total only because the 40 held on the floor are counted apart from
    // it.
    EXPECT_THAT(room.granted, ElementsAre("b1 floor", "a2 floor", "c1 floor", "a3 floor", "larger", "a4"));
}

TEST(AnswerRoom, MadeAnswersWaitAmongABoundedFew) {
    Room room;
    EXPECT_EQ(room.ask("held", "10.0.0.1", 60, true), "now");
    EXPECT_EQ(room.ask("held too", "10.0.0.2", 40, true), "now");
    EXPECT_EQ(room.ask("w1", "10.0.0.3", 25, true), "waits");
    EXPECT_EQ(room.ask("w2", "10.0.0.3", 25, true), "refused") << "past what waits of its address";
    EXPECT_EQ(room.ask("w3", "10.0.0.4", 25, true), "waits");
    EXPECT_EQ(room.ask("w4", "10.0.0.5", 25, true), "refused") << "past what waits in all";
    EXPECT_EQ(room.ask("piece", "10.0.0.5", 25, false), "waits") << "a piece is not made yet";
    EXPECT_TRUE(room["w1"].stopWaiting()) << "as after a wait that is too long";
    // w1 and w3 had filled the 50 that may wait. With w1 gone 25 are left, so the share refused
    // before can ask again.
    EXPECT_EQ(room.ask("w4", "10.0.0.5", 25, true), "waits");

    room["held"].release();
    // The 60 freed take two answers of 25; w4 would need 75 and stays behind the piece that its
    // address asked for earlier.
    EXPECT_THAT(room.granted, ElementsAre("w3", "piece")) << "of one address, the first first";
    EXPECT_FALSE(room["w3"].stopWaiting()) << "granted already";
    EXPECT_EQ(room["w3"].held(), 25u);
}

}  // namespace
}  // namespace quimbly::server
