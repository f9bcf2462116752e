#include "backend_fixture.h"
#include "server/realtime/channels.h"

namespace quimbly::server {
namespace {

class Realtime : public BackendFixture {
protected:
    std::string publishPath(const std::string& channel) const {
        return "/realtime/publish/" + publishKey_ + "/" + subscribeKey_ + "/0/" + channel + "/0";
    }
    Answer publish(const std::string& channel, const std::string& message) {
        return send("POST", publishPath(channel), message);
    }
    Pending poll(const std::string& channel, const std::string& token) {
        return start(
            "GET", "/realtime/v2/subscribe/" + subscribeKey_ + "/" + channel + "/0?uuid=u&tr=1&tt=" + token);
    }
    static std::string tokenOf(const Pending& poll) { return poll.json()["t"]["t"]; }
    static std::vector<std::string> messagesOf(const Pending& poll) { return column(poll.json()["m"], "d"); }

    const std::string publishKey_ = setting("publishKey"), subscribeKey_ = setting("subscribeKey");
};

TEST_F(Realtime, TheClockCountsHundredsOfNanoseconds) {
    EXPECT_EQ(get("/realtime/time/0?uuid=u").body, "[18000000000000000]");
}

TEST_F(Realtime, NothingIsLostBetweenPollsEvenWhenTheClockStandsStill) {
    publish("a", "0");
    const Pending held = poll("a", tokenOf(poll("a", "0")));
    publish("b", "9");
    EXPECT_FALSE(held.answered());
    const Json sent = publish("a", "1").json();
    EXPECT_EQ(held.json()["m"], Json::array({{{"c", "a"}, {"d", 1}, {"p", {{"t", sent[2]}, {"r", 1}}}}}));

    publish("a", "2");
    get(publishPath("a") + "/%22x%2Fy+%22?uuid=u");
    const Pending next = poll("a", tokenOf(held));
    EXPECT_THAT(messagesOf(next), ElementsAre("2", "x/y+"));
    EXPECT_FALSE(poll("a", tokenOf(next)).answered());
}

TEST_F(Realtime, AChannelKeepsItsLastHundredMessagesForSomeMinutes) {
    for (int i = 1; i <= 120; ++i) publish("a", std::to_string(i));
    runtime_.advance(4min);
    const auto kept = messagesOf(poll("a", "1"));
    ASSERT_EQ(kept.size(), 100);
    EXPECT_EQ(kept.front(), "21");
    runtime_.advance(3min);
    EXPECT_FALSE(poll("a", "1").answered());
}

TEST_F(Realtime, APollEndsEmptyAfter280SecondsUnlessItsCallerLeft) {
    const std::string token = tokenOf(poll("a", ""));
    const Pending patient = poll("a", token), gone = poll("a", token);
    gone.hangUp();
    runtime_.advance(279s);
    EXPECT_FALSE(patient.answered());
    runtime_.advance(1s);
    EXPECT_THAT(messagesOf(patient), IsEmpty());
    EXPECT_EQ(tokenOf(patient), token);
    patient.hangUp();
    publish("a", "1");
    EXPECT_FALSE(gone.answered());
}

TEST_F(Realtime, EachPollWaitsItsOwnTimeEvenWhenTheClockIsSetBack) {
    const std::string token = tokenOf(poll("a", ""));
    const Pending first = poll("a", token), left = poll("b", token);
    runtime_.advance(100s);
    const Pending second = poll("b", token);
    left.hangUp();
    runtime_.advance(180s);
    EXPECT_TRUE(first.answered());
    EXPECT_FALSE(second.answered());
    runtime_.advance(99s);
    EXPECT_FALSE(second.answered());
    runtime_.advance(1s);
    EXPECT_THAT(messagesOf(second), IsEmpty());

    const Pending third = poll("a", token);
    runtime_.setClock(-1h);
    runtime_.advance(280s);
    EXPECT_TRUE(third.answered());
}

TEST_F(Realtime, BadPublishesAreRefused) {
    const Pending held = poll("a", "1");
    for (const std::string& message :
         {std::string(), std::string("1},{"), std::string("1\0x", 3), std::string("\xEF\xBB\xBF{}"),
          '"' + std::string(32 << 10, 'x') + '"'}) {
        const Answer answer = publish("a", message);
        EXPECT_GE(answer.status, 400);
        EXPECT_EQ(answer.json()[0], 0);
    }
    EXPECT_EQ(send("POST", "/realtime/publish/wrong/" + subscribeKey_ + "/0/a/0", "1").status, 400);
    EXPECT_EQ(get("/realtime/v2/subscribe/wrong/a/0").status, 400);
    EXPECT_EQ(poll("%FF", "0").json()[0], 0);
    EXPECT_EQ(poll("a", "soon").json()[0], 0);
    EXPECT_FALSE(held.answered());
}

TEST_F(Realtime, ChannelsDoNotWaitForHashesOrTheDisk) {
    const Pending signUp =
        start("POST", "/parse/1/users", R"({"username":"a","password":"b"})", cloudHeaders());
    const Pending held = poll("a", "1");
    start("POST", publishPath("a"), "1");
    EXPECT_TRUE(held.answered());
    EXPECT_FALSE(signUp.answered());
}

TEST_F(Realtime, IdleChannelsAreFreed) {
    Channels channels(runtime_);
    const auto call =
        std::make_shared<Exchange>(Request(), Fields(), Fields(), runtime_.now(), [](Response) {});
    channels.subscribe("listened to", 1, call);
    channels.publish("spoken on", "1");
    EXPECT_EQ(channels.size(), 2);
    call->hangUp();
    EXPECT_EQ(channels.size(), 1);
    runtime_.advance(7min);
    EXPECT_EQ(channels.size(), 0);
    EXPECT_EQ(runtime_.pendingTimers(), 0);
}

TEST_F(Realtime, AFloodPushesOutTheOldestMessages) {
    Channels channels(runtime_);
    const std::string large(32 << 10, '1');
    for (int i = 0; i < 3000; ++i) {
        channels.publish(std::to_string(i), large);
        runtime_.advance(1ms);
    }
    EXPECT_THAT(channels.size(), AllOf(Gt(500), Lt(2100)));
}

}  // namespace
}  // namespace quimbly::server
