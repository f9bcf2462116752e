/*
 * Tests how pushes reach devices that hold a long poll open, with a clock and a job queue that the
 * tests move by hand. A test registers and tags devices, polls for a cursor, polls again with it
 * and pushes to the tag, which answers the held poll or leaves the push waiting for the next one.
 * A poll's cursor also confirms what came before it, so calls chain from one answer to the next.
 * Limits count by the address in peer_, which stays changed until it is set again. Where turns
 * matter, finishJob runs a single one and finishJobs the rest.
 */
#include <fmt/format.h>

#include "backend_fixture.h"

namespace quimbly::server {
namespace {

class PushDelivery : public BackendFixture {
protected:
    // Each test starts with one known device that carries the tag ann. Registering it uses one of
    // the places that the fixture's address has for new devices in an hour.
    PushDelivery() {
        change("/register", "phone");
        change("/tag", "phone", {{"tag", "ann"}});
    }

    // Fields come by value because the token and platform are merged into them, replacing any
    // given under the same names. Only the status comes back, so a test that needs other headers
    // calls send itself.
    int change(const std::string& path, const std::string& token, Json fields = Json::object()) {
        fields.update({{"token", token}, {"platform", 0}});
        return send("PUT", "/push" + path, fields.dump(), {{"x-pushbots-appid", setting("pbAppId")}}).status;
    }

    // The last argument names a setting and is not itself a key: "pbAppId" sends a value that
    // exists but is the wrong secret, which is how the forged push gets its 403.
    int push(const std::string& text, const Json& tags = {"ann"}, const char* secret = "pbSecretId") {
        return sendPush({{"platform", {0, 1}},
                         {"msg", text},
                         {"badge", "+1"},
                         {"tags", tags},
                         {"payload", {{"alert", text}, {"sound", "ta.mp3"}, {"custom", {{"ttype", "T"}}}}}},
                        secret);
    }

    /// With the text only once in the body, so that it may take nearly all of it.
    int pushMessage(const std::string& text, const Json& tags) {
        return sendPush({{"msg", text}, {"badge", "+1"}, {"tags", tags}});
    }

    int sendPush(const Json& body, const char* secret = "pbSecretId") {
        return send("POST", "/push/push/all", body.dump(),
                    {{"x-pushbots-appid", setting("pbAppId")}, {"x-pushbots-secret", setting(secret)}})
            .status;
    }

    // Finishing the jobs before returning settles the poll: it is then either answered or held,
    // and answered() tells which. Without an after query it is answered at once and brings a
    // cursor to start from.
    Pending poll(const std::string& query = "", const std::string& token = "phone") {
        const Pending pending = start("GET", "/push/poll" + query, "",
                                      {{"x-pushbots-appid", setting("pbAppId")}, {"x-device-token", token}});
        runtime_.finishJobs();
        return pending;
    }

    // The poll given must be answered already, as its cursor is read here. The cursor is a number
    // in the JSON, so dump writes it without quotes.
    Pending pollAfter(const Pending& last) { return poll("?after=" + last.json()["cursor"].dump()); }
    static std::vector<std::string> alerts(const Pending& poll) {
        return column(poll.json()["notifications"], "alert");
    }
};

TEST_F(PushDelivery, AListeningDeviceGetsEachPushToItsTagsOnce) {
    change("/tag", "phone", {{"tag", "1001"}});
    // The inner poll only fetches a cursor; the outer one finds nothing new and is held.
    const Pending first = pollAfter(poll());
    push("for bob", {"bob"});
    EXPECT_EQ(push("forged", {"ann"}, "pbAppId"), 403);
    EXPECT_FALSE(first.answered());
    push("one", {"ann", "1001"});
    // The phone carries both tags of this push and still gets it once. The badge of 1 shows that
    // neither the push for bob nor the forged one raised it.
    EXPECT_EQ(first.json()["notifications"],
              Json::parse(R"([{"alert": "one", "sound": "ta.mp3", "badge": 1, "custom": {"ttype": "T"}}])"));

    // Four seconds without a poll still count as listening, so both pushes wait for the phone.
    // Five are too long, as ADeviceThatIsNotListeningOnlyHasItsBadgeRaised shows.
    runtime_.advance(4s);
    push("two");
    push("three");
    EXPECT_THAT(alerts(pollAfter(first)), ElementsAre("two", "three"));
    // The same cursor again confirms nothing, so both pushes come a second time, but only after a
    // second has passed.
    const Pending repeated = pollAfter(first);
    runtime_.advance(1s);
    EXPECT_THAT(alerts(repeated), ElementsAre("two", "three")) << "the answer before may have been lost";

    const Pending quiet = pollAfter(repeated);
    change("/tag/del", "phone", {{"tag", "ann"}});
    push("after logout");
    // A poll without news lasts a minute: 59 s leave it held and one more ends it empty. The push
    // to the tag just removed must not end it sooner.
    runtime_.advance(59s);
    EXPECT_FALSE(quiet.answered());
    runtime_.advance(1s);
    EXPECT_THAT(alerts(quiet), IsEmpty());
}

TEST_F(PushDelivery, APushToACrowdOfDevicesTakesTurnsWithOthersOnTheDisk) {
    const auto device = [](int n) { return "crowd" + std::to_string(n); };
    // Made known from many addresses, as each makes only so many devices known in an hour.
    for (int n = 0; n < 2500; ++n) {
        // The quotient and the rest together differ for each n, so each device has an address of
        // its own: 45 ends in 2.5 and 2499 in 124.19.
        peer_ = fmt::format("198.51.{}.{}", n / 20, n % 20);
        change("/register", device(n));
        change("/tag", device(n), {{"tag", "crowd"}});
    }
    std::vector<Pending> listening;
    // One device in a hundred listens, which makes 25 polls. They all come from the last address
    // set above, and stay below the 64 that an address may hold.
    for (int n = 0; n < 2500; n += 100) listening.push_back(poll("?after=0", device(n)));
    const auto reached = [&listening] { return std::ranges::count_if(listening, &Pending::answered); };

    const Json body = {{"tags", {"crowd"}}, {"badge", "+1"}, {"payload", {{"alert", "everyone"}}}};
    const Pending pushed =
        start("POST", "/push/push/all", body.dump(),
              {{"x-pushbots-appid", setting("pbAppId")}, {"x-pushbots-secret", setting("pbSecretId")}});
    runtime_.finishJob();
    EXPECT_THAT(reached(), AllOf(Gt(0), Lt(std::ssize(listening)))) << "one turn reaches some of them";
    const Pending other = start("PUT", "/push/badge", Json{{"token", "phone"}, {"setbadgecount", 5}}.dump(),
                                {{"x-pushbots-appid", setting("pbAppId")}});
    // By the third job the push has had three turns at most, and one of the three jobs must have
    // been the badge change. The crowd has to be large enough that the push is still unfinished
    // then.
    runtime_.finishJob();
    runtime_.finishJob();
    EXPECT_TRUE(other.answered()) << "between the turns of the push";
    EXPECT_FALSE(pushed.answered());
    runtime_.finishJobs();
    EXPECT_TRUE(pushed.answered());
    // A badge of 1 in a single notification shows that no listening device was reached twice
    // across the turns.
    for (const Pending& poll : listening) {
        EXPECT_THAT(column(poll.json()["notifications"], "badge"), ElementsAre("1"));
    }
}

TEST_F(PushDelivery, PushesTakeTheirTurnsOnTheDiskByTheirSender) {
    for (int n = 0; n < 1001; ++n) {
        peer_ = fmt::format("198.51.{}.{}", n / 20, n % 20);
        change("/register", "crowd" + std::to_string(n));
        change("/tag", "crowd" + std::to_string(n), {{"tag", "crowd"}});
    }
    const Headers keys = {{"x-pushbots-appid", setting("pbAppId")},
                          {"x-pushbots-secret", setting("pbSecretId")}};
    // Each of these takes two turns.
    peer_ = "203.0.113.9";
    std::vector<Pending> crowd;
    // This puts 64 turns of one sender in the queue before the other sender asks for anything.
    for (int n = 0; n < 32; ++n) {
        crowd.push_back(
            start("POST", "/push/push/all", Json{{"tags", {"crowd"}}, {"msg", "all"}}.dump(), keys));
    }
    peer_ = "192.0.2.1";
    const Pending mine =
        start("POST", "/push/push/all", Json{{"tags", {"ann"}}, {"msg", "one"}}.dump(), keys);
    const Pending badge =
        start("PUT", "/push/badge", Json{{"token", "phone"}, {"setbadgecount", 5}}.dump(), keys);
    int turns = 0;
    // Counts the jobs run until both requests are answered. Senders taking turns need at most
    // four: crowd, mine, crowd, badge. In order of arrival, the first turns of 32 pushes would
    // come before either.
    for (; !mine.answered() || !badge.answered(); ++turns) runtime_.finishJob();
    EXPECT_LE(turns, 4) << "behind one turn of the other sender's pushes, not one of each";
    runtime_.finishJobs();
    for (const Pending& push : crowd) EXPECT_EQ(push.answer->value().status, 200);
}

// What a push has reached cannot be taken back, so a push is refused only before its first turn: refused
// later, it would reach its first devices again when it is sent again.
TEST_F(PushDelivery, APushThatHasBegunIsNeitherGivenUpNorRefused) {
    const auto device = [](int n) { return "crowd" + std::to_string(n); };
    for (int n = 0; n < 1500; ++n) {
        peer_ = fmt::format("198.51.{}.{}", n / 20, n % 20);
        change("/register", device(n));
        change("/tag", device(n), {{"tag", "crowd"}});
    }
    peer_ = "192.0.2.1";
    std::vector<std::string> tokens = {"phone"};
    // One device in 75 listens, spread over the crowd so that a first turn reaches some and leaves
    // others. With the phone in front that makes 21 tokens, and listening keeps their order.
    for (int n = 0; n < 1500; n += 75) tokens.push_back(device(n));
    std::vector<Pending> listening;
    for (const std::string& token : tokens) listening.push_back(poll("?after=0", token));

    const Headers keys = {{"x-pushbots-appid", setting("pbAppId")},
                          {"x-pushbots-secret", setting("pbSecretId")}};
    // Sends from the given address, leaves peer_ at it, and uses it as the text too, so that an
    // alert tells who sent it.
    const auto pushTo = [&](const std::string& from, const std::string& tag) {
        peer_ = from;
        return start("POST", "/push/push/all", Json{{"tags", {tag}}, {"msg", from}, {"badge", "+1"}}.dump(),
                     keys);
    };
    // The crowd's second turn is queued while the other sender's push runs, when its own sender has all the
    // turns waiting that it may, and it then waits for longer than a push that has not begun may.
    const Pending crowd = pushTo("203.0.113.9", "crowd");
    const Pending other = pushTo("203.0.113.10", "ann");
    std::vector<Pending> more;
    for (int n = 0; n < 257; ++n) more.push_back(pushTo("203.0.113.9", "ann"));
    // An unanswered push gives 0, so a comparison with a real status also checks that there is an
    // answer.
    const auto status = [](const Pending& push) { return push.answered() ? push.answer->value().status : 0; };
    // The 256 pushes before this one are expected to end in 503 further down, so the last of the
    // 257 is the only one refused on arrival.
    EXPECT_EQ(status(more.back()), 429);
    runtime_.finishJob();
    const auto reached = std::ranges::count_if(listening, &Pending::answered);
    EXPECT_THAT(reached, AllOf(Gt(0), Lt(std::ssize(listening)))) << "the first turn reaches some of them";
    EXPECT_FALSE(crowd.answered());
    // The time passes while the turns are still queued, and only then do they run. The pushes that
    // have not begun are given up for their wait, but the crowd's second turn must still be
    // carried out.
    runtime_.advance(10s);
    runtime_.finishJobs();

    EXPECT_EQ(status(crowd), 200);
    EXPECT_EQ(status(other), 200);
    more.pop_back();
    for (const Pending& push : more) EXPECT_EQ(status(push), 503) << "none of them begun";
    // The phone hears from the other sender alone: the 256 pushes to its tag that ended in 503
    // must not have reached it.
    EXPECT_THAT(alerts(listening.front()), ElementsAre("203.0.113.10"));
    for (size_t i = 0; i < tokens.size(); ++i) {
        ASSERT_TRUE(listening[i].answered()) << tokens[i];
        // Index 0 is the phone, which does not carry the crowd's tag.
        if (i > 0) {
            EXPECT_THAT(column(listening[i].json()["notifications"], "badge"), ElementsAre("1"));
        }
        const std::string cursor = listening[i].json()["cursor"].dump();
        EXPECT_FALSE(poll("?after=" + cursor, tokens[i]).answered())
            << "nothing more waits for " << tokens[i];
    }
}

// A device that polls again with its first cursor confirms nothing, and is handed what waits again and again.
TEST_F(PushDelivery, WhatWaitsForADeviceAndWhatOneAnswerHandsItAreBounded) {
    const Pending greeting = poll();
    // The first push answers this poll. The others wait for the phone, as no time passes between
    // them.
    pollAfter(greeting);
    for (int n = 0; n < 120; ++n) push("small" + std::to_string(n));
    runtime_.advance(1s);
    // Of small0 to small119 the newest 100 begin at small20, and one answer takes 20 of them, up
    // to small39. The second that passed above matters, since a poll with an old cursor may be
    // held that long.
    const Pending again = pollAfter(greeting);
    EXPECT_THAT(alerts(again), AllOf(SizeIs(20), Contains("small20"), Contains("small39")))
        << "the newest 100 wait, and the oldest of them come first";
    EXPECT_THAT(alerts(pollAfter(again)), AllOf(SizeIs(20), Contains("small40"), Contains("small59")));

    change("/register", "keeper");
    change("/tag", "keeper", {{"tag", "large"}});
    const Pending first = poll("", "keeper");
    pollAfter(first);
    // Four texts of 15,001 bytes make 60,004, within the 65,536 of 64 KiB; a fifth would make it
    // 75,005.
    const std::string large(15'000, 'x');
    for (int n = 0; n < 10; ++n) ASSERT_EQ(pushMessage(large + std::to_string(n), {"large"}), 200);
    std::vector<std::string> handed;
    // Each round confirms the answer before it, and the loop ends at the first poll that is held,
    // when nothing waits any more.
    for (Pending answer = first;;) {
        answer = poll("?after=" + answer.json()["cursor"].dump(), "keeper");
        if (!answer.answered()) break;
        EXPECT_LE(answer.answer->value().body.size(), large.size() + 100) << "one at a time";
        for (const std::string& alert : alerts(answer)) handed.push_back(alert.substr(large.size()));
    }
    EXPECT_THAT(handed, ElementsAre("6", "7", "8", "9")) << "as many of the newest as fit in 64 KiB";
}

TEST_F(PushDelivery, ADeviceThatAsksAgainForWhatItWasJustHandedWaitsForASecond) {
    const Pending greeting = poll();
    const Pending held = pollAfter(greeting);
    push("one");
    ASSERT_TRUE(held.answered());
    // The greeting's cursor is older than the push just handed over, so this asks for "one" again.
    const Pending repeated = pollAfter(greeting);
    push("two");
    runtime_.advance(999ms);
    EXPECT_FALSE(repeated.answered()) << "not even for news";
    runtime_.advance(1ms);
    EXPECT_THAT(alerts(repeated), ElementsAre("one", "two"));

    const Pending next = pollAfter(repeated);
    EXPECT_FALSE(next.answered());
    push("three");
    EXPECT_THAT(alerts(next), ElementsAre("three")) << "at once, as it confirmed what it was handed";
}

TEST_F(PushDelivery, WhatWaitsForAllDevicesIsBoundedAndTheHeaviestGiveWay) {
    const auto device = [](int n) { return "keeper" + std::to_string(n); };
    // Each keeps 60 KB, within its own bound; together they would keep 72 MB.
    constexpr int kKeepers = 1200;
    for (int n = 0; n < kKeepers; ++n) {
        peer_ = fmt::format("198.51.{}.{}", n / 20, n % 20);
        change("/register", device(n));
        change("/tag", device(n), {{"tag", "keepers"}});
        // Polling makes each keeper a listening device, so that pushes wait for it and do not
        // merely raise its badge.
        poll("?after=0", device(n));
    }
    peer_ = "192.0.2.1";
    const Pending phone = poll();
    push("for the phone");
    const std::string large(15'000, 'x');
    // Each keeper has room for the last four of these. For all of them that is 4 * 15,001 * 1200,
    // about 72.0 million bytes, against a bound of 67,108,864, so some have to go.
    for (int n = 0; n < 5; ++n) ASSERT_EQ(pushMessage(large + std::to_string(n), {"keepers"}), 200);
    // Past the bound, as it is within one of these of it.
    ASSERT_EQ(pushMessage(large + "again", {"ann"}), 200);

    runtime_.advance(1s);
    // Read as they come rather than as JSON, since together they are large.
    size_t waiting = 0;
    for (int n = 0; n < kKeepers; ++n) {
        peer_ = fmt::format("198.51.{}.{}", n / 20, n % 20);
        std::string last;
        // Reads one answer after another, each poll confirming the one before, until a poll is
        // held because nothing is left.
        for (std::string cursor = "0";;) {
            const Pending answer = poll("?after=" + cursor, device(n));
            if (!answer.answered()) {
                answer.hangUp();
                break;
            }
            last = answer.answer->value().body;
            waiting += last.size();
            // The opening {"cursor": is ten characters long, so the number runs from index 10 to
            // the first comma. This needs the cursor to stay the first member and to be written
            // without spaces.
            cursor = last.substr(10, last.find(',') - 10);
        }
        // The last body read must hold the text that ends in 4, the newest of the five. If nothing
        // waited for this keeper, last is empty and the check fails as well.
        ASSERT_THAT(last, HasSubstr("x4\"")) << n << ": the newest are kept";
    }
    EXPECT_LE(waiting, (64u << 20) + kKeepers * 4 * 32) << "with the cursor of each answer";
    peer_ = "192.0.2.1";
    const Pending back = pollAfter(phone);
    ASSERT_TRUE(back.answered()) << "the phone's push is gone";
    std::vector<std::string> ends;
    // Five characters are enough to tell the two pushes apart. The phone holds some 15 KB where a
    // keeper may hold 60 KB, so it is not among the heaviest.
    for (const std::string& alert : alerts(back)) ends.push_back(alert.substr(alert.size() - 5));
    EXPECT_THAT(ends, ElementsAre("phone", "again")) << "kept while the phone was away";
}

TEST_F(PushDelivery, ADeviceThatIsNotListeningOnlyHasItsBadgeRaised) {
    const Pending greeting = poll();
    runtime_.advance(5s);
    push("too late");
    // Hanging up ends the listening at once, without the few seconds that a device has after an
    // answer.
    pollAfter(greeting).hangUp();
    push("gone");

    const Pending back = pollAfter(greeting);
    push("heard");
    // Pushes that are not kept still count: "too late" makes the badge 1, "gone" 2 and "heard" 3,
    // yet only the last comes as a notification.
    EXPECT_THAT(column(back.json()["notifications"], "badge"), ElementsAre("3"));
    change("/badge", "phone", {{"setbadgecount", 0}});
    // The poll before was answered just now, so this push waits for the next one and counts up
    // from the badge set to 0.
    push("fresh");
    EXPECT_THAT(column(pollAfter(back).json()["notifications"], "badge"), ElementsAre("1"));
}

TEST_F(PushDelivery, TagsAndOldCursorsWorkAfterARestart) {
    const Pending before = poll("?after=41");
    restart();
    before.hangUp();
    // The device registers again but does not set its tag again, so the push below finds it by the
    // tag stored before the restart.
    EXPECT_EQ(change("/register", "phone"), 200);
    const Pending after = poll("?after=41");
    push("one");
    EXPECT_THAT(alerts(after), ElementsAre("one"));
    // Numbering goes on from the cursor that the device brings, although this run of the backend
    // never gave out 41.
    EXPECT_EQ(after.json()["cursor"], 42);
}

TEST_F(PushDelivery, ANewPollTakesOverFromOneThatLingers) {
    const Pending stale = poll("?after=0");
    const Pending fresh = poll("?after=0");
    EXPECT_TRUE(stale.answered());
    // The hang-up of the replaced poll comes late and must not end the newer poll of the same
    // device.
    stale.hangUp();
    push("one");
    EXPECT_THAT(alerts(fresh), ElementsAre("one"));
}

TEST_F(PushDelivery, AnEarlyAnswerLosesNothing) {
    const Pending held = pollAfter(poll());
    ASSERT_TRUE(backend_->answerAHeldPollEarly());
    EXPECT_THAT(alerts(held), IsEmpty());
    EXPECT_TRUE(held.answer->value().lastOnConnection);
    // No poll is held at this moment; the push is kept and comes with the cursor of the empty
    // answer.
    push("meanwhile");
    EXPECT_THAT(alerts(pollAfter(held)), ElementsAre("meanwhile"));
}

TEST_F(PushDelivery, WaitingPollsOfBothServicesShareTheirAddresssPart) {
    change("/register", "other");
    std::vector<Pending> live;
    for (int i = 0; i < 64; ++i) {
        live.push_back(start("GET", "/realtime/v2/subscribe/" + setting("subscribeKey") + "/c" +
                                        std::to_string(i) + "/0?tt=1"));
    }
    // The inner poll is answered at once and needs no place, so it works even while the address
    // holds 64. Only the poll that would have to wait gets the 429.
    EXPECT_EQ(pollAfter(poll()).answer->value().status, 429);
    EXPECT_EQ(poll("?after=0", "other").answer->value().status, 429);
    peer_ = "198.51.100.7";
    const Pending elsewhere = pollAfter(poll());
    EXPECT_FALSE(elsewhere.answered());
    push("one");
    EXPECT_THAT(alerts(elsewhere), ElementsAre("one"));
}

TEST_F(PushDelivery, AnAddressMakesOnlySoManyNewDevicesKnownInAnHour) {
    // The fixture's phone is the first; coming again costs nothing.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(change("/register", "phone"), 200);
    // With the phone these make 20 devices, as many as one address may make known in an hour.
    for (int i = 1; i < 20; ++i) EXPECT_EQ(change("/register", "device" + std::to_string(i)), 200);
    EXPECT_EQ(change("/register", "one too many"), 429);
    // The refused registration left nothing behind, so the device is still unknown and gets the
    // 202 for that.
    EXPECT_EQ(change("/tag", "one too many", {{"tag", "ann"}}), 202);
    EXPECT_EQ(change("/register", "device1"), 200);

    peer_ = "198.51.100.7";
    EXPECT_EQ(change("/register", "elsewhere"), 200);
    peer_ = "192.0.2.1";
    runtime_.advance(1h);
    EXPECT_EQ(change("/register", "one too many"), 200);
}

TEST_F(PushDelivery, UnknownDevicesAreToldSo) {
    EXPECT_EQ(change("/tag", "other", {{"tag", "ann"}}), 202);
    EXPECT_EQ(change("/tag/del", "other", {{"tag", "ann"}}), 202);
    EXPECT_EQ(poll("", "other").answer->value().status, 404);
    // Sent without the app id header that change adds, and refused for lack of it.
    EXPECT_EQ(send("PUT", "/push/register", R"({"token":"other"})").status, 403);
}

}  // namespace
}  // namespace quimbly::server
