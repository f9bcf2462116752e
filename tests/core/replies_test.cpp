// A service that answers with more than it can legitimately send: the phone drops that answer and goes on,
// while the fullest answer that the service can give still arrives.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include "core/filehandling.h"
#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

// Two phones on a working service. `floodOnce` swaps a single answer on its way to one of them, so
// that a test can show both that the oversized answer was dropped and that the phone carries on
// with the true service afterwards.
struct HugeReplies : ::testing::Test {
    /// Answers the next request that `aimed` picks with `body`, in the service's place.
    static void floodOnce(Phone& phone, std::function<bool(const HttpRequest&)> aimed, std::string body) {
        phone.link.intercept =
            [aimed = std::move(aimed), body = std::move(body),
             used = std::make_shared<bool>()](const HttpRequest& request) -> std::optional<HttpResponse> {
            // Returning nothing lets the request go on to the server. The flag is shared through a
            // pointer because a `std::function` may be copied, and the copies have to agree that
            // the flood has been used.
            if (*used || !aimed(request)) return std::nullopt;
            *used = true;
            return HttpResponse{200, body};
        };
    }

    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
};

TEST_F(HugeReplies, AFullChannelArrivesInOnePollAndALargerPollIsDropped) {
    std::vector<Json> heard;
    bram.app().connection.subscribe("news",
                                    {.onMessage = [&](const Json& message) { heard.push_back(message); }});
    world.run(1s);

    // The channel keeps 100 messages of the longest kind, which reach the phone at once when it comes back.
    bram.link.setUp(false);
    // Two bytes short of 32 KiB, as the quotes around the string in JSON add the other two.
    const std::string longest((32 << 10) - 2, 'x');
    for (int n = 0; n < 100; ++n) ada.app().connection.publish("news", longest);
    world.run(5s);
    bram.link.setUp(true);
    ASSERT_TRUE(world.runUntil([&] { return heard.size() == 100; }));

    const std::string item = fmt::format(R"({{"c":"news","d":"{}","p":{{"t":"1","r":1}}}})", longest);
    // 128 items of more than 32 KiB each make an answer of over 4 MiB, against a little over 3 MiB
    // for the full channel above.
    std::vector<std::string> items(128, item);
    const auto newsPoll = [](const HttpRequest& request) {
        return request.url.find("/v2/subscribe/") != std::string::npos &&
               request.url.find("/news/") != std::string::npos;
    };
    floodOnce(bram, newsPoll, fmt::format(R"({{"t":{{"t":"9","r":1}},"m":[{}]}})", fmt::join(items, ",")));
    world.run(1s);
    ada.app().connection.publish("news", "after");
    ASSERT_TRUE(world.runUntil([&] { return heard.size() > 100; }));
    // 100 from before and "after" make 101, so none of the 128 was handed over and the
    // subscription outlived the dropped answer.
    EXPECT_THAT(heard, ::testing::SizeIs(101));
    EXPECT_EQ(heard.back(), "after");
}

TEST_F(HugeReplies, APollOfTheShortestMessagesHandsOverNoMoreThanAChannelKeeps) {
    std::vector<Json> heard;
    bram.app().connection.subscribe("news",
                                    {.onMessage = [&](const Json& message) { heard.push_back(message); }});
    world.run(1s);
    // Their times rise, as those of a channel do.
    std::vector<std::string> items;
    // Ten thousand tiny messages keep the answer small in bytes, so it is the number of messages
    // that has to be limited here.
    for (int64_t n = 1; n <= 10'000; ++n)
        items.push_back(
            fmt::format(R"({{"c":"news","d":1,"p":{{"t":"{}","r":1}}}})", 9'000'000'000'000'000'000 + n));
    // Cut, so that the poll held now gives way to one that the flood answers.
    bram.link.setUp(false);
    world.run(1s);
    bram.link.setUp(true);
    // Set before any time passes on the restored link, so that the first poll for the channel
    // meets the flood.
    floodOnce(
        bram, [](const HttpRequest& request) { return request.url.find("/news/") != std::string::npos; },
        fmt::format(R"({{"t":{{"t":"9000000000000010000","r":1}},"m":[{}]}})", fmt::join(items, ",")));
    world.run(2s);
    EXPECT_THAT(heard, ::testing::SizeIs(100));
}

TEST_F(HugeReplies, AFullInboxArrivesAndALargerPollIsDropped) {
    const std::string token(32, 'd');
    // An inbox of the test's own, next to the one that the app has. Its separate token lets the
    // test tell its polls and notifications from the app's.
    PushInbox inbox(bram.app().engine, bram.app().settings, bram.app().push);
    std::vector<Notification> arrived;
    inbox.open(token, [&](const Notification& notification) { arrived.push_back(notification); });
    // The pushes below are addressed to the tag and not to a device, so the token has to carry it
    // before they are sent.
    bram.app().push.addTag({.tag = "news", .token = token});
    world.run(1s);

    // Held up on the way, the first answer leaves the other 99 pushes to the next polls, which hand them over
    // a few at a time. They are as many as wait for a device, and together nearly as large.
    bram.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/poll") != std::string::npos ? 2s : 0ms;
    };
    const auto push = [&](std::string text) {
        ada.app().push.send({{"platform", {0, 1}},
                             {"tags", {"news"}},
                             {"payload", {{"custom", {{"text", std::move(text)}}}}}},
                            {});
    };
    for (int n = 0; n < 100; ++n) push(std::string(500, 'x'));
    ASSERT_TRUE(world.runUntil([&] { return arrived.size() == 100; }, 30s));
    bram.link.holdUp = nullptr;

    // 128 items of over 16 KiB make an answer of more than 2 MiB.
    const std::string item = fmt::format(R"({{"custom":{{"text":"{}"}}}})", std::string(16 << 10, 'x'));
    std::vector<std::string> items(128, item);
    const auto inboxPoll = [&](const HttpRequest& request) {
        return request.headers.contains("x-device-token") && request.headers.at("x-device-token") == token;
    };
    floodOnce(bram, inboxPoll,
              fmt::format(R"({{"cursor":1000,"notifications":[{}]}})", fmt::join(items, ",")));
    world.run(1s);
    push("after");
    ASSERT_TRUE(world.runUntil([&] { return arrived.size() > 100; }));
    // The flood added nothing to the 100, and the push sent after it still came through.
    EXPECT_THAT(arrived, ::testing::SizeIs(101));
    EXPECT_EQ(arrived.back().custom.at("text"), "after");
}

TEST_F(HugeReplies, APollHandsOverAFewNotificationsEachCutShortAndAsksForTheRestAgain) {
    // Thousands of the shortest notifications fit into the longest answer, and the first has a long name
    // and more keys than any push.
    Json first{{"custom", {{"first", std::string(100'000, 'x')}}}};
    // With these the first notification has 101 keys, of which 16 at most may be kept.
    for (int key = 0; key < 100; ++key) first["custom"][fmt::format("key{}", key)] = "value";
    std::vector<std::string> items{writeJson(first)};
    for (int n = 1; n < 5000; ++n) items.push_back(fmt::format(R"({{"custom":{{"n":"{}"}}}})", n));
    const std::string token(32, 'e');
    const auto inboxPoll = [&](const HttpRequest& request) {
        return request.headers.contains("x-device-token") && request.headers.at("x-device-token") == token;
    };
    // Set before the inbox opens, so that its very first poll is the one answered.
    floodOnce(bram, inboxPoll,
              fmt::format(R"({{"cursor":9000,"notifications":[{}]}})", fmt::join(items, ",")));

    PushInbox inbox(bram.app().engine, bram.app().settings, bram.app().push);
    std::vector<Notification> arrived;
    inbox.open(token, [&](const Notification& notification) { arrived.push_back(notification); });
    ASSERT_TRUE(world.runUntil([&] { return !arrived.empty(); }));
    ASSERT_THAT(arrived, ::testing::SizeIs(20));
    EXPECT_EQ(arrived[0].custom.at("first"), std::string(kLongestText, 'x'));
    EXPECT_LE(arrived[0].custom.size(), 16);
    // The item at index 0 is the one with the long name, so index 19 has the number 19: the first
    // twenty came, in their order.
    EXPECT_EQ(arrived[19].custom.at("n"), "19");

    bram.link.sent.clear();
    world.run(150ms);
    // The next poll is not sent at once but between 150 and 250 ms later, so a long backlog does
    // not turn into a rush of requests.
    EXPECT_THAT(bram.link.sentTo("/poll"), ::testing::IsEmpty());
    world.run(100ms);
    ASSERT_THAT(bram.link.sentTo("/poll"), ::testing::SizeIs(1));
    // The answer's cursor of 9000 stands for the last of its 5000 notifications, so the first came
    // after 4000. Twenty were handed over, hence 4020; asking after 9000 would lose the other
    // 4980.
    EXPECT_THAT(bram.link.sentTo("/poll")[0].url, ::testing::EndsWith("after=4020"));
}

TEST_F(HugeReplies, TheCloudsListsAreReadAsFarAsAnyTrueOneGoesWithTheirNamesCutShort) {
    // Each list is far longer than any true one, and its first name is of a megabyte.
    const std::string huge(1 << 20, 'n');
    // Builds a reply of `count` rows, of which just the first has the huge name, so the reply
    // stays at a megabyte for names instead of one per row.
    const auto rows = [&](int count, const std::function<Json(int, const std::string&)>& row) {
        Json result = Json::array();
        for (int n = 0; n < count; ++n) result.push_back(row(n, n == 0 ? huge : "a"));
        return writeJson({{"result", result}});
    };
    // Takes a pointer to the name member, so that it serves contacts and groups alike.
    const auto longestName = [](const auto& list, auto name) {
        size_t longest = 0;
        for (const auto& entry : list) longest = std::max(longest, (entry.*name).size());
        return longest;
    };
    struct Case {
        const char* function;
        std::string reply;
        std::function<void()> ask;
        /// How many were read, and the longest name among them.
        std::function<std::pair<size_t, size_t>()> read;
        size_t most;
    };
    const auto& people = ada.state().people;
    const auto& groups = ada.state().groups.tgGroups;
    const Case cases[] = {
        {"getpersonsc",
         rows(1000,
              [](int n, const std::string& name) {
                  return Json{{"objectId", fmt::format("p{}", n)}, {"uFullName", name}, {"uLType", "E"}};
              }),
         [&] { ada.app().contacts.doSearch("n"); },
         [&] {
             // Two of the entries in the list are not from the reply and are taken off the count.
             return std::pair(people.searchresults.size() - 2,
                              longestName(people.searchresults, &ContactEntry::name));
         },
         100},
        {"getuserids",
         rows(20'000,
              [](int n, const std::string& name) {
                  return Json{{"objectId", fmt::format("f{}", n)}, {"fbid", 5000 + n}, {"name", name}};
              }),
         [&] { ada.app().contacts.doGetFriends(); },
         [&] {
             // The list of friends holds the contacts too, so they are taken off to leave those
             // from the reply.
             return std::pair(people.fbfriends.size() - people.contacts.size(),
                              longestName(people.fbfriends, &ContactEntry::name));
         },
         5000},
        {"getgroups",
         rows(1,
              [](int, const std::string& name) {
                  Json group{{"objectId", "g1"}, {"gName", name}, {"gUsers", Json::array()}};
                  // With a single group in the reply, it is the number of its members that is cut,
                  // from 3000 to 1000.
                  for (int n = 0; n < 3000; ++n) group["gUsers"].push_back({{"uid", fmt::format("u{}", n)}});
                  return group;
              }),
         [&] { ada.app().groups.doGetGroups({"g1"}); },
         [&] { return std::pair(groups.at(0).gUsers.size(), longestName(groups, &GroupEntry::name)); }, 1000},
    };
    for (const Case& test : cases) {
        ada.link.answer(test.function, {200, test.reply});
        test.ask();
        world.run(1s);
        const auto [count, longest] = test.read();
        // Exact equality means that the list is cut at its limit and not thrown away: 100 of 1000
        // people, for example.
        EXPECT_EQ(count, test.most) << test.function;
        // The megabyte name is shortened to the limit, and its row is kept.
        EXPECT_EQ(longest, kLongestText) << test.function;
    }
}

TEST_F(HugeReplies, EachServiceIsHeardUpToItsLongestAnswerAndNoFurther) {
    struct Service {
        const char* name;
        std::string urlPart;
        size_t longest;
        /// What it says, which blanks make as long as needed without changing it.
        std::string answer;
        /// Asks, and reports whether an answer came.
        std::function<void(std::function<void(bool)>)> ask;
    };
    Context& app = bram.app();
    const Service services[] = {
        {"file server", "/upload/", 64 << 10, R"({"result":{"file":"pic.jpg"}})",
         [&](auto heard) {
             // The three bytes are those a JPEG begins with.
             app.fileServer.uploadJpeg("pic.jpg", "\xFF\xD8\xFF",
                                       [heard](std::optional<std::string> file) { heard(file.has_value()); });
         }},
        {"push service", "/tag", 64 << 10, "{}",
         [&](auto heard) { app.push.addTag({.tag = "news", .token = app.state.device_token}, heard); }},
        {"social network", "/me/friends", 2 << 20, R"({"data":[]})",
         [&](auto heard) {
             app.social.request("me/friends", "id", [heard](const Json& reply) { heard(!reply.is_null()); });
         }},
        {"music service", app.settings.*app.music.source().apiUrl, 4 << 20, R"({"tracks":{"items":[]}})",
         [&](auto heard) {
             app.music.searchTracks("song", 0,
                                    [heard](const TbSource&, const Json& reply) { heard(!reply.is_null()); });
         }},
    };
    for (const Service& service : services) {
        // The longest permitted answer and one a single byte longer, so a limit that is off by one
        // fails.
        for (const size_t length : {service.longest, service.longest + 1}) {
            std::string answer = service.answer;
            answer.resize(length, ' ');
            bram.link.answer(service.urlPart, {200, std::move(answer)});
            std::optional<bool> heard;
            service.ask([&heard](bool answered) { heard = answered; });
            world.run(1s);
            // `heard` stays empty if nothing is reported, which equals neither true nor false. An
            // answer that is too long must therefore be reported as a failure and not just be left
            // out.
            EXPECT_EQ(heard, length <= service.longest) << service.name << ", " << length << " bytes";
        }
    }
}

TEST_F(HugeReplies, AProfilePictureLargerThanAStoreKeepsLeavesTheInitials) {
    const Person person = bram.state().me.person();
    // Puts Bram on Ada's list, where his picture or his initials are shown.
    ada.app().recentLists.updateVeskes(RecentEntry::of(person, EntryType::Held, 0));
    for (const size_t length : {kLargestPhoto, kLargestPhoto + 1}) {
        // Removes the picture of the round before, which would otherwise still be shown in the
        // second round.
        ada.hardware.files.remove(FileHandling::pictureOf(person));
        // The JPEG opening counts towards the size, so three bytes less of filling give exactly
        // `length`.
        ada.link.answer("/" + person.fbid + "/picture", {200, "\xFF\xD8\xFF" + std::string(length - 3, 'p')});
        ada.app().filehandling.getFilepath(person);
        world.run(1s);
        ada.restart();
        // Picture and initials exclude each other: at the limit the picture is shown, one byte
        // above it "BD".
        EXPECT_EQ(ada.sees(FileHandling::pictureOf(person).name), length <= kLargestPhoto) << length;
        EXPECT_EQ(ada.sees("BD"), length > kLargestPhoto) << length;
    }
}

}  // namespace
}  // namespace quimbly::sim
