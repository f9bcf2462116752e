#include <gmock/gmock.h>

#include "world/world.h"

namespace quimbly::sim {
namespace {

using namespace text;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr Point kFirstResult{160, 166};
constexpr const char* kOn = "images/icontmgrowon.png";
constexpr const char* kNoResults = "NO RESULTS, TRY AGAIN";

struct FavouritesScreen : ::testing::Test {
    World world;
    Phone& phone = world.socialUser(kAda);

    void open() {
        phone.tap("images/icontbfavs.png");
        phone.waitFor(scene::vesktbfavs);
    }
    void store(const TbFavEntry& favourite) {
        phone.hardware.files.write(SnippetFiles::kept(favourite.id).audio, "mp3");
        phone.app().loadsave.updateTBFavs(favourite);
    }
    void search(const std::string& query) {
        phone.tap("images/icontbsearch.png");
        phone.tap(tTBSInstruction);
        if (!phone.hardware.keyboard.focus()) phone.tap(tTBSInstruction);
        phone.type(query);
        phone.pressReturn();
        world.run(300ms);
    }
    void keepFirstResult() {
        phone.tap(Point{300, kFirstResult.y});
        phone.answer(tBOk);
        world.run(200ms);
    }
    std::string playing() { return phone.hardware.audio.channels[tbPlayChannel]; }
    const std::vector<TbFavEntry>& stored() { return phone.app().loadsave.loadFavourites().entries; }
};

struct OnBothSources : FavouritesScreen, ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(, OnBothSources, ::testing::Values(1, 2));

TEST_P(OnBothSources, AResultIsHeardKeptAndDropped) {
    open();
    phone.tap(tLTBYourFavTBs);
    phone.tap("images/tb/tbsrc" + std::to_string(GetParam()) + ".png");
    search("love");
    phone.tap(kFirstResult);
    world.run(200ms);
    const std::string heard = playing();
    ASSERT_NE(heard, "");

    phone.link.sent.clear();
    keepFirstResult();
    ASSERT_THAT(stored(), SizeIs(1));
    const TbFavEntry kept = stored()[0];
    EXPECT_EQ(kept.src, GetParam());
    EXPECT_THAT(phone.link.sentTo(kept.snipAudio), IsEmpty());
    EXPECT_TRUE(phone.hardware.files.exists({Folder::Documents, heard}));

    phone.tap(kOn);
    phone.answer(tBOk);
    EXPECT_THAT(stored(), IsEmpty());
    EXPECT_FALSE(phone.hardware.files.exists({Folder::Documents, heard}));

    phone.tap("images/back.png");
    phone.restart();
    EXPECT_EQ(phone.state().music.tbsrc, GetParam());
}

TEST_F(FavouritesScreen, AReplyWithoutTracksSaysSoForLongEnoughToRead) {
    open();
    for (const HttpResponse& reply : std::vector<HttpResponse>{{},
                                                               {500, "{}"},
                                                               {200, "<html>"},
                                                               {200, R"({"tracks":7})"},
                                                               {200, R"({"tracks":{"items":[]}})"}}) {
        phone.link.answer("/v1/search", reply);
        search("a b+c");
        world.run(2s);
        EXPECT_TRUE(phone.sees(kNoResults)) << reply.body;
        world.run(1s);
        EXPECT_FALSE(phone.sees(kNoResults));
        phone.tap("images/searchclose.png");
    }
    EXPECT_TRUE(
        phone.link.sentTo("/v1/search").back().url.ends_with("?limit=50&offset=0&type=track&q=a+b%2Bc"));
}

TEST_F(FavouritesScreen, AFailedDownloadStoresNothingAndUnlocksTheRows) {
    open();
    search("love");
    phone.link.intercept = [](const HttpRequest& request) {
        return request.lane == HttpRequest::Lane::Downloads ? std::optional(HttpResponse{404}) : std::nullopt;
    };
    keepFirstResult();
    EXPECT_THAT(stored(), IsEmpty());
    EXPECT_FALSE(phone.sees(kOn));
    EXPECT_FALSE(phone.app().status.statusOnScreen());

    phone.link.intercept = nullptr;
    phone.tap(kFirstResult);
    world.run(200ms);
    EXPECT_NE(playing(), "");
}

TEST_F(FavouritesScreen, EachPreviewGetsItsOwnHalfDuration) {
    store({.id = "a", .title = "First", .duration = 30'000});
    store({.id = "b", .title = "Second", .duration = 30'000});
    open();
    phone.tap("First");
    world.run(5s);
    phone.tap("Second");
    world.run(14'900ms);
    EXPECT_EQ(playing(), "tbb.mp3");
    world.run(200ms);
    EXPECT_EQ(playing(), "");

    phone.tap("First");
    phone.tap("images/back.png");
    EXPECT_EQ(playing(), "");
}

TEST_F(FavouritesScreen, RemovalFindsItsFavouriteAfterTheListHasChanged) {
    store({.id = "a", .title = "Unwanted"});
    open();
    phone.swipeLeft("Unwanted");
    store({.id = "b", .title = "Newer"});
    phone.answer(tBYesRemove);
    EXPECT_FALSE(phone.sees("Unwanted"));
    EXPECT_TRUE(phone.sees("Newer"));
}

TEST_F(FavouritesScreen, OnlyWebPagesAndTheServicesAppsAreOpened) {
    store({.id = "a", .fullSongRef = "https://music.test/a", .src = 1});
    store({.id = "7", .fullSongRef = "http://music.test/7", .src = 2});
    store({.id = "c", .fullSongRef = "file:///etc/passwd?http:", .src = 2});
    store({.id = "d", .fullSongRef = "https://music.test/d", .src = 3});
    open();
    for (int row = 0; row < 4; ++row) {
        for (const int button : {1, 2}) {
            phone.tap(Point{300, 130.0 + 97 * row});
            if (phone.alert().buttons.size() > 1) phone.answer(button);
            if (phone.hasAlert()) phone.answer(tBOk);
        }
    }
    EXPECT_THAT(phone.hardware.system.openedUrls, ElementsAre("http://music.test/7", "deezer://music.test/7",
                                                              "https://music.test/a", "spotify:track:a"));
}

}  // namespace
}  // namespace quimbly::sim
