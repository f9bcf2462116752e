/*
 * Tests publishing to channels and the long polls that listen to them, with a clock that moves
 * only when a test advances it. The first tests go through the backend's HTTP paths, where a poll
 * brings a time token and is answered with the messages after it and the token to use next. Later
 * ones build a Channels object directly and hand it Exchange objects, to look at its size and kept
 * bytes under a flood. What they check together is that a poller who passes on the last token
 * misses nothing, while messages, waiting polls and memory stay bounded.
 */
#include <fmt/format.h>

#include "backend_fixture.h"
#include "server/base/held_polls.h"
#include "server/realtime/channels.h"

namespace quimbly::server {
namespace {

class Realtime : public BackendFixture {
protected:
    // The path ends after the callback part, so a POST carries the message in its body, and a GET
    // can publish by adding the message as one more part.
    std::string publishPath(const std::string& channel) const {
        return "/realtime/publish/" + publishKey_ + "/" + subscribeKey_ + "/0/" + channel + "/0";
    }
    Answer publish(const std::string& channel, const std::string& message) {
        return send("POST", publishPath(channel), message);
    }
    // Runs no jobs, unlike the poll of the push tests, because channels answer without them. An
    // empty token or "0" is answered at once with the present token, and "1" asks for whatever is
    // still kept.
    Pending poll(const std::string& channel, const std::string& token) {
        return start(
            "GET", "/realtime/v2/subscribe/" + subscribeKey_ + "/" + channel + "/0?uuid=u&tr=1&tt=" + token);
    }
    static std::string tokenOf(const Pending& poll) { return poll.json()["t"]["t"]; }
    static std::vector<std::string> messagesOf(const Pending& poll) { return column(poll.json()["m"], "d"); }

    const std::string publishKey_ = setting("publishKey"), subscribeKey_ = setting("subscribeKey");
    // For the tests that make their own Channels. As a member of the fixture it outlives those
    // objects, which are local to the test bodies.
    HeldPolls heldPolls_{64};
};

TEST_F(Realtime, TheClockCountsHundredsOfNanoseconds) {
    // In units of 100 ns there are ten million to a second, so this is second 1,800,000,000 of the
    // fixture's clock.
    EXPECT_EQ(get("/realtime/time/0?uuid=u").body, "[18000000000000000]");
}

TEST_F(Realtime, NothingIsLostBetweenPollsEvenWhenTheClockStandsStill) {
    publish("a", "0");
    // The inner poll gives the token after "0", so that message is not brought again and the outer
    // poll is held.
    const Pending held = poll("a", tokenOf(poll("a", "0")));
    publish("b", "9");
    EXPECT_FALSE(held.answered());
    const Json sent = publish("a", "1").json();
    // The token in the message equals the one its publisher was told, and the value keeps its JSON
    // type: the number 1, not a string.
    EXPECT_EQ(held.json()["m"], Json::array({{{"c", "a"}, {"d", 1}, {"p", {{"t", sent[2]}, {"r", 1}}}}}));

    publish("a", "2");
    get(publishPath("a") + "/%22x%2Fy+%22?uuid=u");
    // Both messages were published after the held poll was answered and in the same instant, so
    // their tokens must differ without help from the clock. The encoded slash stays within the
    // message, and the plus does not turn into a space.
    const Pending next = poll("a", tokenOf(held));
    EXPECT_THAT(messagesOf(next), ElementsAre("2", "x/y+"));
    EXPECT_FALSE(poll("a", tokenOf(next)).answered());
}

TEST_F(Realtime, AChannelKeepsItsLastHundredMessagesForSomeMinutes) {
    for (int i = 1; i <= 120; ++i) publish("a", std::to_string(i));
    runtime_.advance(4min);
    // Of 1 to 120 the last hundred begin at 21. After seven minutes they are gone too, and the
    // same poll is held.
    const auto kept = messagesOf(poll("a", "1"));
    ASSERT_EQ(kept.size(), 100);
    EXPECT_EQ(kept.front(), "21");
    runtime_.advance(3min);
    EXPECT_FALSE(poll("a", "1").answered());
}

TEST_F(Realtime, APollTakesWhatTheRoomForAnswersHoldsAndTheRestComesNext) {
    for (int i = 0; i < 10; ++i) publish("a", '"' + std::string(30 << 10, 'x') + std::to_string(i) + '"');
    // A message takes 30,723 bytes with its digit and quotes, so three fit in 102,400 and a fourth
    // does not. The hook reads room by reference, so setting it to 0 after the first answer leaves
    // each later poll a single message: 3 and then seven times 1.
    size_t room = 100 << 10;
    answerRoom_ = [&room](size_t bytes) { return std::min(bytes, room); };
    std::vector<size_t> batches;
    std::vector<char> heard;
    // The limit on batches ends the loop even if answers should come without messages.
    for (std::string token = "1"; heard.size() < 10 && batches.size() < 20;) {
        const Pending answer = poll("a", token);
        ASSERT_TRUE(answer.answered());
        for (const std::string& message : messagesOf(answer)) heard.push_back(message.back());
        batches.push_back(messagesOf(answer).size());
        token = tokenOf(answer);
        room = 0;
    }
    EXPECT_THAT(batches, ElementsAre(3, 1, 1, 1, 1, 1, 1, 1)) << "and at least one message each time";
    EXPECT_EQ(std::string(heard.begin(), heard.end()), "0123456789");
}

TEST_F(Realtime, APollEndsEmptyAfter280SecondsUnlessItsCallerLeft) {
    const std::string token = tokenOf(poll("a", ""));
    const Pending patient = poll("a", token), gone = poll("a", token);
    gone.hangUp();
    runtime_.advance(279s);
    EXPECT_FALSE(patient.answered());
    runtime_.advance(1s);
    EXPECT_THAT(messagesOf(patient), IsEmpty());
    // An empty answer returns the token it was asked with, so the next poll goes on from the same
    // place.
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
    // The two polls on this channel began 100 s apart. Taking away the older one must not change
    // when the younger one ends.
    left.hangUp();
    // Now 280 s have passed for the first poll but only 180 for the second, which needs another 99
    // and 1.
    runtime_.advance(180s);
    EXPECT_TRUE(first.answered());
    EXPECT_FALSE(second.answered());
    runtime_.advance(99s);
    EXPECT_FALSE(second.answered());
    runtime_.advance(1s);
    EXPECT_THAT(messagesOf(second), IsEmpty());

    const Pending third = poll("a", token);
    // The wait is measured apart from the clock that is set here; otherwise the poll would last an
    // hour longer.
    runtime_.setClock(-1h);
    runtime_.advance(280s);
    EXPECT_TRUE(third.answered());
}

TEST_F(Realtime, AnAddressHoldsItsShareOfWaitingPollsAndTheLargestHolderGivesWayFirst) {
    const std::string token = tokenOf(poll("a", ""));
    const Pending vesk = poll("vesk", token);
    peer_ = "198.51.100.7";
    std::vector<Pending> mallory;
    for (int i = 0; i < 64; ++i) mallory.push_back(poll("m" + std::to_string(i), token));
    const Pending refused = poll("m", token);
    EXPECT_EQ(refused.answer->value().status, 429);
    EXPECT_EQ(refused.json()[0], 0);
    // A poll that finds news is answered whatever its address holds, and an answer frees a place.
    publish("m0", "1");
    EXPECT_THAT(messagesOf(poll("m0", token)), ElementsAre("1"));
    // The answer to the first of the 64 freed a place, and this poll takes it, as the youngest of
    // its address.
    const Pending last = poll("m0", tokenOf(mallory.front()));
    EXPECT_FALSE(last.answered());

    // The address holds 64 polls and the other address one. Taking the largest holder's oldest
    // poll 63 times leaves one on each side, the younger of them being last.
    for (int i = 0; i < 63; ++i) ASSERT_TRUE(backend_->answerAHeldPollEarly());
    EXPECT_THAT(mallory, Each(Truly([](const Pending& poll) { return poll.answered(); })));
    EXPECT_FALSE(vesk.answered()) << "the address that held the most gave way first";
    const Answer early = mallory[1].answer->value();
    EXPECT_THAT(messagesOf(mallory[1]), IsEmpty());
    EXPECT_EQ(tokenOf(mallory[1]), token);
    EXPECT_TRUE(early.lastOnConnection);

    // Between addresses that hold as many, the oldest poll goes first.
    ASSERT_TRUE(backend_->answerAHeldPollEarly());
    EXPECT_TRUE(vesk.answered());
    EXPECT_FALSE(last.answered());
    ASSERT_TRUE(backend_->answerAHeldPollEarly());
    EXPECT_FALSE(backend_->answerAHeldPollEarly());
    // Gone from everything that held them.
    publish("vesk", "2");
    EXPECT_THAT(messagesOf(poll("vesk", token)), ElementsAre("2"));
}

TEST_F(Realtime, BadPublishesAreRefused) {
    const Pending held = poll("a", "1");
    // The second text would pass if it were merely pasted into a JSON array. The third is given
    // its length so that the zero byte stays in it, and the last is two bytes over 32 KiB with its
    // quotes.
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
    // None of the refused messages may have reached the channel.
    EXPECT_FALSE(held.answered());
}

TEST_F(Realtime, ChannelsDoNotWaitForHashesOrTheDisk) {
    const Pending signUp =
        start("POST", "/parse/1/users", R"({"username":"a","password":"b"})", cloudHeaders());
    const Pending held = poll("a", "1");
    // No job is run in this test, so the sign-up stays queued while the message goes straight to
    // the held poll.
    start("POST", publishPath("a"), "1");
    EXPECT_TRUE(held.answered());
    EXPECT_FALSE(signUp.answered());
}

TEST_F(Realtime, IdleChannelsAreFreed) {
    // Those of the rest of the backend.
    const size_t timers = runtime_.pendingTimers();
    Channels channels(runtime_, heldPolls_);
    const auto call =
        std::make_shared<Exchange>(Request(), Fields(), Fields(), runtime_.now(), [](Response) {});
    // A waiting poll keeps one channel alive and a kept message the other. The hang-up frees the
    // first at once, the second goes when its message has expired.
    channels.subscribe("listened to", 1, call);
    channels.publish("spoken on", "1");
    EXPECT_EQ(channels.size(), 2);
    call->hangUp();
    EXPECT_EQ(channels.size(), 1);
    runtime_.advance(7min);
    EXPECT_EQ(channels.size(), 0);
    EXPECT_EQ(runtime_.pendingTimers(), timers);
}

TEST_F(Realtime, AFloodPushesOutTheOldestMessages) {
    Channels channels(runtime_, heldPolls_);
    const std::string large(32 << 10, '1');
    // Over three seconds this is 93.75 MiB, of which 2048 messages would fit in 64 MiB. Nothing is
    // old enough to expire, and a channel that loses its only message is freed, so the number of
    // channels shows what was pushed out.
    for (int i = 0; i < 3000; ++i) {
        channels.publish(std::to_string(i), large);
        runtime_.advance(1ms);
    }
    EXPECT_THAT(channels.size(), AllOf(Gt(500), Lt(2100)));
}

/// A subscriber that polls again a second after each answer, as a phone on a slow network might.
class SlowSubscriber {
public:
    // Starts from the next token, so only messages published from now on are heard.
    SlowSubscriber(Channels& channels, ManualRuntime& runtime, std::string channel)
        : channels_(channels), runtime_(runtime), channel_(std::move(channel)), since_(channels.nextToken()) {
        poll();
    }

    std::vector<int> heard;

private:
    void poll() {
        // The answer callback and the timer both keep this, so the object must stay where it is
        // and outlive them. The new token is stored before the timer is set, and the next poll
        // goes on from it.
        const auto call = std::make_shared<Exchange>(
            Request{.peer = "192.0.2.9"}, Fields(), Fields(), runtime_.now(), [this](const Response& answer) {
                const Json reply = Json::parse(answer.body);
                for (const Json& item : reply["m"]) heard.push_back(item["d"]["n"]);
                since_ = std::stoll(reply["t"]["t"].get<std::string>());
                runtime_.after(1s, [this] { poll(); });
            });
        channels_.subscribe(channel_, since_, call);
    }

    Channels& channels_;
    ManualRuntime& runtime_;
    std::string channel_;
    TimeToken since_;
};

TEST_F(Realtime, AFloodOfOtherChannelsCostsAVeskNothing) {
    const std::string flood = '"' + std::string((32 << 10) - 2, 'f') + '"';
    const std::string elements(150, 'm');
    // 170 MiB a second, on a thousand channels in turn or on a new one each time.
    for (const int floodChannels : {1000, 0}) {
        Channels channels(runtime_, heldPolls_);
        SlowSubscriber partner(channels, runtime_, "FROMaTOb");
        std::vector<int> said;
        int flooded = 0;
        size_t mostKept = 0;
        for (int ms = 0; ms < 6000; ++ms) {
            // The flood fills 64 MiB in about 410 ms, well within the second that the partner is
            // away after an answer. Giving up simply the oldest messages would therefore lose some
            // of the partner's.
            for (int i = 0; i < 5; ++i, ++flooded) {
                channels.publish(std::to_string(floodChannels ? flooded % floodChannels : flooded), flood);
            }
            // Makes 150 messages, numbered from 0 to 149.
            if (ms % 40 == 0) {
                said.push_back(ms / 40);
                channels.publish("FROMaTOb", fmt::format(R"({{"n":{},"e":"{}"}})", said.back(), elements));
            }
            mostKept = std::max(mostKept, channels.keptBytes());
            runtime_.advance(1ms);
        }
        // Long enough for the partner's last pause to end and its next poll to fetch what is left.
        runtime_.advance(2s);
        // Equal lists mean that nothing was lost, repeated or put out of order.
        EXPECT_EQ(partner.heard, said) << floodChannels;
        EXPECT_LE(mostKept, (64 << 20) + (33 << 10));
    }
}

/// The messages that the channel keeps.
std::vector<Json> keptIn(Channels& channels, const std::string& channel) {
    std::vector<Json> kept;
    const auto call = std::make_shared<Exchange>(Request{.peer = "192.0.2.9"}, Fields(), Fields(), Time(),
                                                 [&kept](const Response& answer) {
                                                     const Json reply = Json::parse(answer.body);
                                                     for (const Json& item : reply["m"])
                                                         kept.push_back(item["d"]);
                                                 });
    channels.subscribe(channel, 1, call);
    return kept;
}

// A thousand channels that each hold more than their floor, with floors that alone are too much, beside a
// vesk that has said much before.
TEST_F(Realtime, AFloodOfLargeAndRecentChannelsLeavesAVeskItsLastMessages) {
    Channels channels(runtime_, heldPolls_);
    const auto say = [&channels](int n, const std::string& elements) {
        channels.publish("FROMaTOb", fmt::format(R"({{"n":{},"e":"{}"}})", n, elements));
    };
    // A hundred messages fill the channel to its limit. Their number, -1, sets them apart from
    // those counted below.
    for (int beat = 0; beat < 100; ++beat, runtime_.advance(1s)) say(-1, "");
    const std::string flood = '"' + std::string(31 << 10, 'f') + '"';
    std::vector<int> said;
    // Runs 75 rounds of 40 large messages, which gives each of the thousand channels three, or 93
    // KiB. Together that is about 91 MiB within three seconds.
    for (int flooded = 0; flooded < 3000; runtime_.advance(40ms)) {
        for (int i = 0; i < 40; ++i, ++flooded) channels.publish(std::to_string(flooded % 1000), flood);
        said.push_back(static_cast<int>(said.size()));
        say(said.back(), std::string(300, 'm'));
    }
    EXPECT_LE(channels.keptBytes(), (64 << 20) + (32 << 10));
    const std::vector<Json> kept = keptIn(channels, "FROMaTOb");
    // Must hold before the loop below, which steps back from the end by as many messages as were
    // said.
    ASSERT_GE(kept.size(), said.size());
    EXPECT_LT(kept.size(), 100u) << "the vesk's older messages gave way";
    std::vector<int> last;
    for (auto it = kept.end() - static_cast<ptrdiff_t>(said.size()); it != kept.end(); ++it)
        last.push_back((*it)["n"]);
    EXPECT_EQ(last, said);
}

TEST_F(Realtime, OfChannelsThatHoldAsMuchTheOneWithTheOlderMessagesGivesWayFirst) {
    Channels channels(runtime_, heldPolls_);
    const std::string message = '"' + std::string(31 << 10, 'x') + '"';
    // The texts alone come to 2100 * 31 KiB, or 65,100 KiB, just under the 65,536 of 64 MiB. What
    // is counted beside the text decides when the bound is crossed, so the sizes here cannot
    // change freely.
    for (int channel = 0; channel < 21; ++channel) {
        for (int i = 0; i < 100; ++i) channels.publish(fmt::format("c{:02}", channel), message);
        runtime_.advance(1s);
    }
    // The last message of the last channel finds them all too much; the channels before it hold as much.
    std::vector<size_t> kept;
    // Skips the channel that was still being filled when the bound was crossed. The second between
    // channels gives each a clear age, with c00 the oldest.
    for (int channel = 0; channel < 20; ++channel) {
        const auto call = std::make_shared<Exchange>(Request{.peer = "192.0.2.9"}, Fields(), Fields(), Time(),
                                                     [&kept](const Response& answer) {
                                                         // Too long to parse in a hurry; each message has
                                                         // one.
                                                         kept.push_back(std::ranges::count(answer.body, 'p'));
                                                     });
        // The count of p works only while neither the channel names nor the message text contain
        // that letter.
        channels.subscribe(fmt::format("c{:02}", channel), 1, call);
    }
    EXPECT_LT(kept.front(), 100u);
    EXPECT_LT(kept.front(), kept.back());
    // An older channel never keeps more than a younger one, so the counts do not fall from c00 to
    // c19.
    EXPECT_TRUE(std::ranges::is_sorted(kept));
}

}  // namespace
}  // namespace quimbly::server
