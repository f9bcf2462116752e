/*
 * Drives the favourites screen of a simulated phone by taps, typing and simulated time, then
 * checks what it shows, plays, sends, stores and opens. Favourites are seeded with store(), and
 * server replies are set on phone.link before the search that uses them. The world is then
 * advanced so that requests and timers can finish. A snippet's file name, "tb" plus its id plus
 * ".mp3", ties the audio channel to the files on disk.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using namespace text;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// A tap here plays the first result; the same height at x 300 asks whether to keep it.
constexpr Point kFirstResult{160, 166};
constexpr const char* kOn = "images/icontmgrowon.png";
constexpr const char* kNoResults = "NO RESULTS, TRY AGAIN";

// phone refers into world, so world has to be declared first. Both are built anew for each test.
struct FavouritesScreen : ::testing::Test {
    World world;
    Phone& phone = world.socialUser(kAda);

    void open() {
        phone.tap("images/icontbfavs.png");
        phone.waitFor(scene::vesktbfavs);
    }
    // Puts the audio where a kept favourite has it before recording the entry, so that its row can
    // be played without a download.
    void store(const TbFavEntry& favourite) {
        phone.hardware.files.write(SnippetFiles::kept(favourite.id).audio, "mp3");
        phone.app().loadsave.updateTBFavs(favourite);
    }
    // Typing needs the keyboard's focus, so the instruction is tapped again if the first tap did
    // not give it. The 300 ms let an undelayed reply arrive; tests with slower replies advance the
    // world further themselves.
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

// The parameter is the number of the music source, which is also the number in its picture's name
// and in TbFavEntry::src.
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
    // An empty name would mean silence, and the file checks below would then say nothing.
    ASSERT_NE(heard, "");

    // Forgets the requests made while listening, so the check on snipAudio proves that keeping a
    // snippet already heard does not fetch it again.
    phone.link.sent.clear();
    keepFirstResult();
    ASSERT_THAT(stored(), SizeIs(1));
    const TbFavEntry kept = stored()[0];
    EXPECT_EQ(kept.src, GetParam());
    EXPECT_THAT(phone.link.sentTo(kept.snipAudio), IsEmpty());
    EXPECT_TRUE(phone.hardware.files.exists({Folder::Documents, heard}));

    // The mark now works the other way: tapping it and answering OK removes both the entry and its
    // file in Documents.
    phone.tap(kOn);
    phone.answer(tBOk);
    EXPECT_THAT(stored(), IsEmpty());
    EXPECT_FALSE(phone.hardware.files.exists({Folder::Documents, heard}));

    phone.tap("images/back.png");
    phone.restart();
    EXPECT_EQ(phone.state().music.tbsrc, GetParam());
}

TEST_P(OnBothSources, ResultsKeepTracksWithAPreviewAndMarkFavouritesOfTheirOwnSource) {
    // Three tracks: one to keep, one without a preview, and one whose album has a single picture. Source 1
    // takes the second of an album's pictures for the cover, and none when there is only one; source 2
    // names a single cover.
    struct Source {
        const char* searchPath;
        const char* reply;
        const char* keptId;
        const char* otherId;
        bool singlePictureIsCover;
    };
    const Source sources[] = {
        {"/v1/search", R"({"tracks":{"items":[
            {"id":"k1","name":"Kept","artists":[{"name":"Ann"}],"preview_url":"http://music.test/k1.mp3",
             "album":{"images":[{"url":"http://music.test/big.jpg"},{"url":"http://music.test/mid.jpg"},
                                {"url":"http://music.test/small.jpg"}]}},
            {"id":"s1","name":"Silent","artists":[{"name":"Ann"}],
             "album":{"images":[{"url":"http://music.test/big.jpg"},{"url":"http://music.test/mid.jpg"}]}},
            {"id":"o1","name":"Other","artists":[{"name":"Ann"}],"preview_url":"http://music.test/o1.mp3",
             "album":{"images":[{"url":"http://music.test/only.jpg"}]}}]}})",
         "k1", "o1", false},
        {"/search/track", R"({"data":[
            {"id":21,"title":"Kept","artist":{"name":"Ann"},"preview":"http://music.test/k2.mp3",
             "album":{"cover":"http://music.test/mid.jpg"}},
            {"id":22,"title":"Silent","artist":{"name":"Ann"},"album":{"cover":"http://music.test/big.jpg"}},
            {"id":23,"title":"Other","artist":{"name":"Ann"},"preview":"http://music.test/o2.mp3",
             "album":{"cover":"http://music.test/only.jpg"}}]})",
         "21", "23", true},
    };
    const int src = GetParam();
    const Source& source = sources[src - 1];
    // Both stored entries have the id of a result, but the second belongs to the other source: 3 -
    // src gives 2 for 1 and 1 for 2. An id counts as a favourite within its own source, so "Other"
    // must stay unmarked. The stored titles differ from the results' so that looking up "Kept"
    // cannot find a stored row.
    store({.id = source.keptId, .title = "Stored here", .src = src});
    store({.id = source.otherId, .title = "Stored there", .src = 3 - src});
    open();
    phone.tap(tLTBYourFavTBs);
    phone.tap("images/tb/tbsrc" + std::to_string(src) + ".png");
    phone.link.answer(source.searchPath, {200, source.reply});
    search("ann");
    world.run(1s);

    EXPECT_TRUE(phone.sees("Kept") && phone.sees("Other"));
    EXPECT_FALSE(phone.sees("Silent"));
    // mid.jpg is the second picture of "Kept" in source 1 and its one cover in source 2. big.jpg
    // is a picture passed over or the cover of the dropped track, so it must not be fetched.
    EXPECT_THAT(phone.link.sentTo("mid.jpg"), SizeIs(1));
    EXPECT_THAT(phone.link.sentTo("big.jpg"), IsEmpty());
    EXPECT_THAT(phone.link.sentTo("only.jpg"), SizeIs(source.singlePictureIsCover ? 1 : 0));

    // Finds a title's mark by height: one whose centre is less than 40 points above or below the
    // title's is taken to be in its row. The result is empty if the row has neither mark.
    const auto markOf = [&](const char* title) {
        const double row = phone.find(title).box.centre().y;
        for (const char* mark : {kOn, "images/icontmgrowoff.png"}) {
            for (const Seen& seen : phone.all(mark)) {
                if (std::abs(seen.box.centre().y - row) < 40) return std::string(mark);
            }
        }
        return std::string();
    };
    EXPECT_EQ(markOf("Kept"), kOn);
    EXPECT_EQ(markOf("Other"), "images/icontmgrowoff.png");
}

// Two saves fail here, first of a favourite and then of the profile, yet one alert is shown. The
// entry that could not be written is also left out of the list in memory.
TEST_F(FavouritesScreen, OnAFullDiskAFavouriteIsNotListedAndTheProfileIsToldOnceToo) {
    store({.id = "kept", .artist = "Kept", .title = "Before"});
    phone.hardware.files.diskFull = true;
    store({.id = "lost", .artist = "Lost", .title = "After"});
    EXPECT_THAT(phone.state().music.tbfavs.entries, ElementsAre(Field(&TbFavEntry::id, "kept")));
    UserSettings edited = phone.state().uSet;
    edited.myAge = 5;
    phone.app().loadsave.saveProfile(edited);
    world.run(1s);
    ASSERT_TRUE(phone.hasAlert());
    EXPECT_EQ(phone.alert().title, phone.tr(tTStorageFull));
    phone.answer(tBOk);
    EXPECT_FALSE(phone.hasAlert()) << "once";
}

TEST_F(FavouritesScreen, AServiceIsReadAsFarAsOnePageOfShortNamesGoes) {
    // Far more tracks than a page holds, the first with a title of half a megabyte.
    Json items = Json::array();
    for (int n = 0; n < 1000; ++n) {
        // The three pairs of braces round the artist's name make an array with one object in it,
        // the shape source 1 replies with; two would make the object alone.
        items.push_back({{"id", fmt::format("t{}", n)},
                         {"name", n == 0 ? std::string(500'000, 'n') : "Song"},
                         {"artists", {{{"name", "Ann"}}}},
                         {"preview_url", "http://music.test/t.mp3"}});
    }
    const Json reply{{"tracks", {{"items", items}}}};
    // The parser is called directly first, where the limits show exactly: 100 of the 1000 tracks,
    // and a title cut from 500,000 letters to kLongestText.
    const std::vector<TrackEntry> read = tbSource(1)->tracksFound(reply);
    ASSERT_THAT(read, SizeIs(100));
    EXPECT_EQ(read[0].title, std::string(kLongestText, 'n'));

    open();
    phone.link.answer("/v1/search", {200, writeJson(reply)});
    search("ann");
    world.run(1s);
    phone.tap(Point{300, kFirstResult.y});
    EXPECT_EQ(phone.alert().message, phone.tr(tMFavAdd, "Ann, " + std::string(kLongestText, 'n')));
}

TEST_F(FavouritesScreen, AReplyWithoutTracksSaysSoForLongEnoughToRead) {
    open();
    // An empty response, an error status, a body that is not JSON, tracks of the wrong type and a
    // valid but empty list must look the same to the user.
    for (const HttpResponse& reply : std::vector<HttpResponse>{{},
                                                               {500, "{}"},
                                                               {200, "<html>"},
                                                               {200, R"({"tracks":7})"},
                                                               {200, R"({"tracks":{"items":[]}})"}}) {
        phone.link.answer("/v1/search", reply);
        search("a b+c");
        // With the 300 ms in search(), the message is checked at 2.3 s and must be gone at 3.3 s.
        world.run(2s);
        EXPECT_TRUE(phone.sees(kNoResults)) << reply.body;
        world.run(1s);
        EXPECT_FALSE(phone.sees(kNoResults));
        phone.tap("images/searchclose.png");
    }
    // In the query a space becomes + and a plus sign %2B, so "a b+c" is sent as a+b%2Bc.
    EXPECT_TRUE(
        phone.link.sentTo("/v1/search").back().url.ends_with("?limit=50&offset=0&type=track&q=a+b%2Bc"));
}

TEST_F(FavouritesScreen, ASearchAfterALogoutFetchesTheTokenItNeeds) {
    // What a logout leaves: no token, and nothing that would make the live screen ask for one.
    phone.state().music = {};
    open();
    search("love");
    EXPECT_TRUE(phone.sees(kOn) || phone.sees("images/icontmgrowoff.png"));
    const HttpRequest asked = phone.link.sentTo("/v1/search").back();
    // The token is read from the state after the search, so the header is compared with the one
    // fetched on the way.
    EXPECT_EQ(asked.headers.at("Authorization"), "Bearer " + phone.state().music.accessTokenSP);
}

TEST_F(FavouritesScreen, AFetchOfTheHomeScreenThatEndsLateLeavesTheSearchStripAlone) {
    // The home fetch takes 1 s and the search 3 s, so 1.3 s after the query is sent the first has
    // ended and the second has not.
    phone.link.holdUp = [](const HttpRequest& request) {
        if (request.url.ends_with("getveskesio")) return 1s;
        return request.url.find("/search") != std::string::npos ? 3s : 0s;
    };
    phone.link.sent.clear();
    // The home list, pulled down.
    phone.drag({160, 200}, {160, 350});
    open();
    search("love");
    world.run(1s);
    ASSERT_THAT(phone.link.sentTo("getveskesio"), SizeIs(1));
    EXPECT_TRUE(phone.sees("SEARCHING"));
}

TEST_F(FavouritesScreen, AFailedDownloadStoresNothingAndUnlocksTheRows) {
    open();
    search("love");
    // Set after the search and limited to the Downloads lane, so that just the snippet's download
    // fails; nullopt leaves a request to the usual handling.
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

// A favourite plays for half its duration, here 15 s of 30 s. The first one's end would fall 10 s
// into the second, so a timer left running would silence it early. Instead the second is still
// heard at 14.9 s and silent at 15.1 s.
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

TEST_F(FavouritesScreen, TheFirstTapAfterChoosingASourceOnlyFreesTheRows) {
    store({.id = "a", .title = "First", .duration = 30'000});
    open();
    phone.tap(tLTBYourFavTBs);
    phone.tap("images/tb/tbsrc2.png");
    phone.tap("First");
    world.run(200ms);
    EXPECT_EQ(playing(), "");
    phone.tap("First");
    world.run(200ms);
    EXPECT_EQ(playing(), "tba.mp3");
}

TEST_F(FavouritesScreen, RemovalFindsItsFavouriteAfterTheListHasChanged) {
    store({.id = "a", .title = "Unwanted"});
    open();
    phone.swipeLeft("Unwanted");
    // New favourites go to the top, so the row in question moves down while the question is open.
    // The answer must find its entry by what it is and not by its place, which "Newer" now holds.
    store({.id = "b", .title = "Newer"});
    phone.answer(tBYesRemove);
    EXPECT_FALSE(phone.sees("Unwanted"));
    EXPECT_TRUE(phone.sees("Newer"));
}

// Rows run from the newest entry to the oldest: d, c, 7, a. The first two open nothing, although d
// has an https address and c contains "http:" further along. For the others button 1 opens the web
// page and button 2 the app, by swapping the scheme for source 2 and from the id for source 1.
TEST_F(FavouritesScreen, OnlyWebPagesAndTheServicesAppsAreOpened) {
    store({.id = "a", .fullSongRef = "https://music.test/a", .src = 1});
    store({.id = "7", .fullSongRef = "http://music.test/7", .src = 2});
    store({.id = "c", .fullSongRef = "file:///etc/passwd?http:", .src = 2});
    store({.id = "d", .fullSongRef = "https://music.test/d", .src = 3});
    open();
    for (int row = 0; row < 4; ++row) {
        for (const int button : {1, 2}) {
            phone.tap(Point{300, 130.0 + 97 * row});
            // An alert with one button offers no choice, so it is just dismissed with OK.
            if (phone.alert().buttons.size() > 1) phone.answer(button);
            if (phone.hasAlert()) phone.answer(tBOk);
        }
    }
    EXPECT_THAT(phone.hardware.system.openedUrls, ElementsAre("http://music.test/7", "deezer://music.test/7",
                                                              "https://music.test/a", "spotify:track:a"));
}

TEST_F(FavouritesScreen, AHugeAnswerFetchesTheCoversOfTheRowsInViewAFewAtATime) {
    Json tracks = Json::array();
    for (int id = 1; id <= 3000; ++id) {
        tracks.push_back({{"id", id},
                          {"title", fmt::format("Song {}", id)},
                          {"artist", {{"name", "Ann"}}},
                          {"preview", "http://music.test/a.mp3"},
                          {"album", {{"cover", fmt::format("http://music.test/cover{}.jpg", id)}}}});
    }
    phone.link.intercept = [reply = writeJson({{"data", tracks}})](const HttpRequest& request) {
        if (request.url.find("/search/track") != std::string::npos)
            return std::optional<HttpResponse>({200, reply});
        if (request.url.find("/cover") != std::string::npos)
            return std::optional<HttpResponse>({200, "\xFF\xD8\xFF"});
        return std::optional<HttpResponse>();
    };
    phone.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/cover") != std::string::npos ? 200ms : 0ms;
    };
    open();
    phone.tap(tLTBYourFavTBs);
    phone.tap("images/tb/tbsrc2.png");
    search("ann");
    // A cover takes 200 ms and search() runs for 300 ms, so a first batch of kAtOnce can have
    // ended and a second begun, but not a third.
    EXPECT_LE(phone.link.sentTo("/cover").size(), 2 * PictureDownloads::kAtOnce);
    world.run(5s);

    EXPECT_TRUE(phone.sees("Song 1"));
    EXPECT_THAT(phone.all("tbpic1.jpg"), SizeIs(1));
    EXPECT_LE(phone.link.sentTo("/cover").size(), 12u);
    phone.drag({160, 500}, {160, 100});
    world.run(5s);
    std::vector<std::string> songs = phone.texts();
    // Leaves the song titles in view. The last one's number is what follows the five characters of
    // "Song ", so "Song 9" needs tbpic9.jpg.
    std::erase_if(songs, [](const std::string& text) { return !text.starts_with("Song "); });
    ASSERT_THAT(songs, Not(IsEmpty()));
    EXPECT_THAT(phone.all("tbpic" + songs.back().substr(5) + ".jpg"), SizeIs(1)) << "fetched in view";
}

}  // namespace
}  // namespace quimbly::sim
