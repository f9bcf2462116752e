/*
 * Checks how pictures of 2000 strangers are downloaded: few at a time, for the rows in view, with
 * a pause after a failure and within a limit for the cache. The file server's answers are prepared
 * and take 500 ms each, so the tests steer by simulated time and count the requests sent.
 */
#include "social/steps.h"

#include <fmt/format.h>

namespace quimbly::sim {
namespace {

using namespace testing;

constexpr int kStrangers = 2000;

Person stranger(int number) {
    const std::string id = fmt::format("stranger{}", number), first = fmt::format("Person{}", number);
    return {id, id, first, first + " Example", id, LoginType::Email};
}

/// Ada, whose recent list names thousands of strangers with pictures on the file server, which answers
/// slowly.
struct Crowd : Test {
    // Runs after world and ada are set up, so the entries join the list of a phone that is already
    // in use.
    Crowd() {
        // The space ends the last hex escape; without it the letter after it would be read as
        // another digit.
        ada.link.answer("/files/stranger", {200, "\xFF\xD8\xFF a face"});
        ada.link.holdUp = [](const HttpRequest& request) {
            return request.url.find("/files/stranger") != std::string::npos ? 500ms : 0ms;
        };
        for (int number = 0; number < kStrangers; ++number) {
            // Each entry is a second older than the one before, which makes stranger 0 the newest.
            ada.state().recent.myVeskes.push_back(
                RecentEntry::of(stranger(number), EntryType::Held, ada.state().serverTime - number));
        }
        ada.app().loadsave.saveVeskes();
    }
    size_t pictureRequests() const { return ada.link.sentTo("/files/stranger").size(); }

    World world;
    Phone& ada = world.socialUser(kAda);
};

TEST_F(Crowd, OnlyThePicturesOfTheRowsInViewAreFetchedAFewAtATime) {
    // Filing a fetch asks for every sender's picture.
    for (int number = 0; number < kStrangers; ++number) ada.app().filehandling.getFilepath(stranger(number));
    // Shorter than the 500 ms an answer takes, so exactly the first batch has been sent.
    world.run(100ms);
    EXPECT_EQ(pictureRequests(), PictureDownloads::kAtOnce);
    world.run(20s);
    // Of the 2000 wishes, those beyond the batch and the waiting list are dropped, not queued.
    EXPECT_LE(pictureRequests(), PictureDownloads::kAtOnce + PictureDownloads::kMostWaiting);
    // From here the count covers just what the screen asks for.
    ada.link.sent.clear();

    ada.tap("images/contacts.png");
    ada.waitFor(scene::veskfbfriends);
    ada.app().gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
    ada.waitFor(scene::veskopen);
    world.run(10s);
    EXPECT_THAT(picturesBeside(ada, "Person0 Example"), Contains("stranger0.jpg"));
    EXPECT_THAT(picturesBeside(ada, "Person4 Example"), Contains("stranger4.jpg"));
    EXPECT_LE(pictureRequests(), 8u) << "a screenful";
}

TEST_F(Crowd, APictureThatCouldNotBeFetchedIsAskedForAgainOnlyAfterAWhile) {
    ada.link.answer("/files/stranger", {404, "gone"});
    const auto revisit = [&] {
        ada.app().gotoScene(scene::veskfbfriends, Effect::SlideLeft, 200ms);
        world.run(1s);
        ada.app().gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
        world.run(2s);
    };
    revisit();
    const size_t asked = pictureRequests();
    // Without a first request the comparisons below would hold trivially with zero.
    EXPECT_GT(asked, 0u);
    revisit();
    EXPECT_EQ(pictureRequests(), asked);
    world.run(PictureDownloads::kRetryAfter);
    revisit();
    // After the pause the same rows ask once more: 6 requests would become 12.
    EXPECT_EQ(pictureRequests(), 2 * asked);
}

TEST_F(Crowd, ThePicturesStayWithinTheCachesBudget) {
    // 400 << 10 is 409600 bytes, so 200 pictures come to about 82 million.
    ada.link.answer("/files/stranger", {200, "\xFF\xD8\xFF" + std::string(400 << 10, 'x')});
    for (int number = 0; number < 200; ++number) {
        ada.app().filehandling.getFilepath(stranger(number));
        // Longer than the 500 ms of an answer, so the pictures arrive one by one and stranger 0's
        // is the oldest.
        world.run(600ms);
    }
    size_t cached = 0;
    for (const auto& [file, bytes] : ada.hardware.files.contents) {
        if (file.folder == Folder::Caches) cached += bytes.size();
    }
    EXPECT_LE(cached, CacheBudget::kMostBytes);
    EXPECT_TRUE(ada.hardware.files.exists(FileHandling::pictureOf(stranger(199))));
    EXPECT_FALSE(ada.hardware.files.exists(FileHandling::pictureOf(stranger(0))));
}

}  // namespace
}  // namespace quimbly::sim
