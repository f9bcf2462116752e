/*
 * Runs the real-time and push clients against a server process that the fixture starts itself. The
 * phone is built from the settings file of that server, and the real-time client borrows the
 * phone's engine. A test calls listen() before it publishes, since only from then on is what
 * arrives kept in heard_. Answers come through callbacks that set local variables, and waitUntil
 * or runUntil waits for these.
 */
#include <numeric>

#include "clients/push_inbox.h"
#include "clients/realtime_client.h"
#include "cloud/wired_phone.h"
#include "support/server_process.h"

namespace quimbly::test {
namespace {

using testing::ElementsAre;

/// The real-time and push clients against the real quimbly-server.
class LiveClients : public DesktopTest {
protected:
    void listen(RealtimeClient& client) {
        const auto listening = std::make_shared<bool>();
        // The flag is shared because the subscription, and onListening with it, outlasts this
        // call; a local captured by reference would dangle if the callback ran again later.
        client.subscribe("vesk", {.onMessage = [this](const Json& message) { heard_.push_back(message); },
                                  .onListening = [listening] { *listening = true; }});
        waitUntil([&] { return *listening; });
    }

    // The order of these members matters: the server must exist before its settings file is read,
    // and the client needs the phone's engine. Destruction runs the other way round.
    ServerProcess server_;
    WiredPhone phone_{readSettings(server_.settingsFile())};
    RealtimeClient realtime_{phone_.engine, phone_.settings};
    std::vector<int> heard_;
};

TEST_F(LiveClients, MessagesFlowInOrderWhileFiftyDownloadsStall) {
    // Connections are rationed by host, so the downloads have to stall at the service's own address. A poll
    // of a silent channel does.
    int downloadsEnded = 0;
    const std::string silence = phone_.settings.realtimeUrl + "/v2/subscribe/" +
                                phone_.settings.subscribeKey + "/silent/0?uuid=download&tt=1";
    for (int n = 0; n < 50; ++n) {
        phone_.engine.network.download(silence, {Folder::Temporary, "stalled"}, 1 << 10,
                                       [&](bool) { ++downloadsEnded; });
    }
    listen(realtime_);

    std::vector<int> sent(90);
    std::iota(sent.begin(), sent.end(), 0);
    for (const int message : sent) realtime_.publish("vesk", message);
    waitUntil([&] { return heard_.size() >= sent.size(); });
    EXPECT_EQ(heard_, sent);
    // Zero proves that all fifty were still pending; had they ended, the messages would have had
    // free connections.
    EXPECT_EQ(downloadsEnded, 0);
}

TEST_F(LiveClients, ASubscriptionSurvivesARestartOfTheServer) {
    listen(realtime_);
    realtime_.publish("vesk", 1);
    waitUntil([&] { return heard_.size() == 1; });

    server_.kill();
    std::optional<Published> sent;
    realtime_.publish("vesk", 2, [&](Published result) { sent = result; });
    // Waiting here settles the failure while the server is down, so message 2 cannot meet the
    // restarted one.
    waitUntil([&] { return sent.has_value(); });
    EXPECT_EQ(*sent, Published::Failed);

    server_.restart();
    realtime_.publish("vesk", 3);
    // Nothing subscribes again here, so the arrival of 3 shows that the client did so itself.
    waitUntil([&] { return heard_.size() >= 2; });
    EXPECT_THAT(heard_, ElementsAre(1, 3));
}

TEST_F(LiveClients, APushReachesARunningInbox) {
    const std::string token(32, 'd');
    PushClient push(phone_.engine.network, phone_.settings);
    PushInbox inbox(phone_.engine, phone_.settings, push);
    std::vector<Notification> arrived;
    inbox.open(token, [&](const Notification& notification) { arrived.push_back(notification); });
    push.addTag({.tag = "ann", .token = token});

    // Nothing says when the inbox has begun to listen, so the caller keeps trying.
    const Json payload{{"alert", "Bob"}, {"sound", "ta.mp3"}, {"custom", {{"first", "Bob"}}}};
    const Json request{{"platform", {0, 1}}, {"msg", "Bob"},    {"sound", "ta.mp3"},
                       {"badge", "+1"},      {"tags", {"ann"}}, {"payload", payload}};
    // Each try waits up to 200 ms before it sends, which bounds the loop at about 20 seconds.
    // Several pushes may go out before one arrives, so only the first is examined and its badge
    // may exceed 1.
    for (int tries = 0; tries < 100 && !runUntil([&] { return !arrived.empty(); }, 200ms); ++tries) {
        push.send(request, {});
    }
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(arrived[0].sound, "ta.mp3");
    EXPECT_EQ(arrived[0].custom.at("first"), "Bob");
    EXPECT_GE(arrived[0].badge, 1);
}

}  // namespace
}  // namespace quimbly::test
