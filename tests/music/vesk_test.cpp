/*
 * Plays music snippets between two simulated phones, ada and bram, and checks what they hear,
 * show, keep and clean up. A phone searches with the music tool and plays a tapped result; the
 * details travel as one comma-separated message, and the partner downloads the audio and cover
 * from the addresses in it. receive() builds such a message by hand, so that bram can be given
 * details no search would yield. Steps are followed by world.run() because downloads and the end
 * of a snippet depend on simulated time.
 */
#include "live/live_test.h"
#include "live/protocol/tb_meta.h"

namespace quimbly::live {
namespace {

using namespace text;

// ada's searches bring a track of this title without a reply being set, which is how the tests
// choose one.
constexpr const char* kMystery = "Mystery Song";
constexpr const char* kNoResults = "NO RESULTS, TRY AGAIN";
// Passes for an mp3 because it starts with the mark of an ID3 tag.
constexpr const char* kTune = "ID3 and what follows";

// Gives the name of the file being played, or an empty string when the channel is silent.
std::string playing(Phone& phone) {
    return phone.hardware.audio.channels[tbPlayChannel];
}

/// The snippets' files in the temporary and caches folders.
std::vector<std::string> downloaded(Phone& phone) {
    std::vector<std::string> names;
    for (const Folder folder : {Folder::Temporary, Folder::Caches}) {
        for (const std::string& name : phone.hardware.files.list(folder)) {
            // The prefix catches both the audio, tba.mp3 for id a, and the cover, tbpica.jpg.
            // Documents is not searched, as kept favourites belong there.
            if (name.starts_with("tb")) names.push_back(name);
        }
    }
    return names;
}

void go(Phone& phone) {
    phone.tap(tBTBGo);
    phone.wait(200ms);
}

/// Taps along a row until the item is in its middle.
void pick(Phone& phone, int category, int item) {
    // Pictures are numbered by row and item: item 2 of row 3 is 32.png.
    const std::string picture = "images/tb/cats/" + std::to_string(10 * category + item) + ".png";
    const double y = 3 * category * phone.app().dim.playArea().height() / 16;
    // Up to eight taps on the left part of the row, then up to eight on the right, find the item
    // on whichever side it lies. Tapping stops once its picture is in view.
    for (const double x : {96, 96, 96, 96, 96, 96, 96, 96, 224, 224, 224, 224, 224, 224, 224, 224}) {
        if (phone.sees(picture)) break;
        phone.tap(Point{x, y});
        phone.wait(120ms);
    }
    phone.tap(picture);
    phone.wait(120ms);
}

struct MusicInAVesk : LiveVesk {
    void playMysterySong() {
        ada.chooseTool(Tool::Music);
        go(ada);
        ada.tap(kMystery);
        world.run(200ms);
    }
    /// As a partner's phone might send it.
    void receive(const TbFavEntry& snippet) {
        const Element e = encodeStr(snippet);
        // The details are the last field of a message separated by commas, so a comma inside them
        // would split it; encodeStr() drops them.
        forge(e.id + "," + e.x + "," + e.y + ",TB," + e.lastmove);
        world.run(200ms);
    }
};

TEST(TbMeta, SurvivesTheTripButForItsCommas) {
    // Spaces travel as a tag of their own and commas are dropped, so "X, Y" comes back as "X Y".
    // c1id is not set and must come back unset, not as 0.
    const Element element =
        encodeStr({.artist = "Ab Cd", .title = "X, Y", .c2id = 2, .duration = 30000, .src = 2});
    EXPECT_TRUE(element.lastmove.starts_with(
        "<!artist!>Ab<!SP!>Cd<!!artist!!><!title!>X<!SP!>Y<!!title!!><!ca1id!>"));
    const TbFavEntry back = decodeStr(element);
    EXPECT_EQ(std::tie(back.artist, back.title, back.c1id, back.c2id, back.duration, back.src),
              std::tuple("Ab Cd", "X Y", std::nullopt, 2, 30000, 2));

    // Each field falls back on its own: the title's end tag stands before its start tag, which
    // gives an empty title; "two" is no number, which gives source 1; the duration has no end tag
    // and gives 0.
    const TbFavEntry broken =
        decodeStr({.lastmove = "<!!title!!>x<!title!><!source!>two<!!source!!><!durat!>"});
    EXPECT_EQ(std::tie(broken.title, broken.duration, broken.src), std::tuple("", 0, 1));
}

// Each text is longer than its limit and must come back as just the part up to it, whichever of
// the two functions does the cutting.
TEST(TbMeta, ComesCutToTheLongestNameAndAddress) {
    const std::string longest(kLongestText, 'a'), longestUrl(kLongestUrl, 'u');
    const TbFavEntry back = decodeStr(encodeStr({.id = longest + "id",
                                                 .artist = longest + "rtist",
                                                 .title = longest + "title",
                                                 .snipAudio = longestUrl + ".mp3",
                                                 .fullSongRef = longestUrl + "/song"}));
    EXPECT_EQ(std::tie(back.id, back.artist, back.title), std::tie(longest, longest, longest));
    EXPECT_EQ(std::tie(back.snipAudio, back.fullSongRef), std::tie(longestUrl, longestUrl));
}

// The second start comes about 10 s into the first snippet, whose own end would follow some 5 s
// later. The 200 ms in playMysterySong() and the 14.5 s make 14.7 s, when both phones still show
// the snippet; at 15.3 s both are silent. So the time counts from the latest start.
TEST_F(MusicInAVesk, BothHearTheLatestSnippetForFifteenSeconds) {
    playMysterySong();
    world.run(10s);
    playMysterySong();
    ASSERT_NE(playing(ada), "");
    EXPECT_EQ(playing(bram), playing(ada));
    EXPECT_TRUE(bram.sees("images/tb/tbsheet.png"));
    world.run(14'500ms);
    EXPECT_TRUE(ada.sees(tLTBNowPlaying) && bram.sees(tLTBNowPlaying));
    world.run(600ms);
    EXPECT_EQ(playing(ada) + playing(bram), "");
    EXPECT_FALSE(bram.sees(tLTBNowPlaying));

    playMysterySong();
    ada.leaveVesk();
    EXPECT_EQ(playing(ada), "");
}

TEST_F(MusicInAVesk, ASnippetKeptFromThePopupCanBePlayedBack) {
    playMysterySong();
    const std::string heard = playing(bram);
    bram.link.answer("/time/0");
    bram.tap(tLTBAddFavs);
    // This point lies on the popup, where the tap above already kept the snippet; pressing again
    // must not store it twice.
    bram.tap(Point{160, 45});
    EXPECT_TRUE(bram.sees(tLTBFavAdded));
    const auto kept = bram.app().loadsave.loadFavourites().entries;
    ASSERT_THAT(kept, SizeIs(1));
    EXPECT_GE(kept[0].timeCreated, EventLoop::kEpoch);
    world.run(16s);
    // Once it has played, a favourite keeps its files among the documents, and nothing else.
    EXPECT_THAT(downloaded(bram), IsEmpty());
    EXPECT_TRUE(bram.hardware.files.exists({Folder::Documents, heard}));

    bram.chooseTool(Tool::Music);
    // The drag brings the favourites into view and the tap plays the stored one. Both phones then
    // play the file name first heard, since the name comes from the snippet's id.
    bram.drag({300, 400}, {20, 400});
    world.run(1s);
    bram.tap(Point{266, 400});
    world.run(200ms);
    EXPECT_TRUE(bram.sees(tLTBFavTB));
    EXPECT_EQ(playing(bram), heard);
    EXPECT_EQ(playing(ada), heard);
}

// The same point is tapped twice. The first tap just closes the open menu; the second reaches the
// popup and keeps the snippet.
TEST_F(MusicInAVesk, APressOnAMenuDoesNotReachThePopupBeneathIt) {
    playMysterySong();
    bram.chooseTool(Tool::Text);
    bram.tap(Point{160, 45});  // Closes the menu as it begins.
    world.run(200ms);
    EXPECT_THAT(bram.app().loadsave.loadFavourites().entries, IsEmpty());
    bram.tap(Point{160, 45});
    world.run(200ms);
    EXPECT_TRUE(bram.sees(tLTBFavAdded));
}

TEST_F(MusicInAVesk, ThePartnersSameSnippetTwiceInARowPlaysBothTimes) {
    // The second comes while the first plays, or so late that the first ends while its cover is on the way.
    for (const Millis later : {5000ms, 14'500ms}) {
        bram.link.answer("music.test", {200, kTune});
        bram.link.holdUp = [](const HttpRequest& request) { return request.url.ends_with(".jpg") ? 1s : 0s; };
        const TbFavEntry snippet{.id = "same",
                                 .snipAudio = "http://music.test/same.mp3",
                                 .snipPic = "http://music.test/same.jpg",
                                 .duration = 30000};
        receive(snippet);
        ASSERT_TRUE(world.runUntil([&] { return playing(bram) == "tbsame.mp3"; }));
        world.run(later);
        receive(snippet);
        world.run(1s);
        // In the second round 14.5 + 0.2 + 1 = 15.7 s have passed, so the first playing is over
        // and the sound comes from the second.
        EXPECT_EQ(playing(bram), "tbsame.mp3") << later.count();
        EXPECT_EQ(bram.hardware.audio.played.back(), "tbsame.mp3") << later.count();
        // Both playings share one file name, so the clean-up after the first must leave the file
        // to the second.
        EXPECT_TRUE(bram.hardware.files.exists(SnippetFiles::downloaded("same").audio)) << later.count();
        world.run(16s);
    }
}

TEST_F(MusicInAVesk, APartnersSnippetCannotLastForEver) {
    bram.link.answer("music.test", {200, kTune});
    // Half of this duration is 1,000,000,000 ms, over eleven days, so the receiving phone has to
    // limit it. The "-" stands for no cover.
    receive({.id = "a", .snipAudio = "http://music.test/a", .snipPic = "-", .duration = 2'000'000'000});
    EXPECT_TRUE(bram.sees(tLTBNowPlaying));
    world.run(30s);
    EXPECT_FALSE(bram.sees(tLTBNowPlaying));
}

TEST_F(MusicInAVesk, APartnersSnippetThatIsNoMp3IsNeitherShownNorKept) {
    // The status is 200 each time, so the phone has to judge by the body whether it was given an
    // mp3.
    for (const char* body : {"<html>Not found</html>", "\xff\x00", ""}) {
        bram.link.answer("music.test", {200, body});
        receive({.id = "a", .snipAudio = "http://music.test/a", .snipPic = "-", .duration = 30000});
        EXPECT_EQ(playing(bram), "") << body;
        EXPECT_FALSE(bram.sees(tLTBNowPlaying) || bram.sees(tLTBAddFavs)) << body;
    }
    // The same snippet with a body that is accepted, which shows that the refusals came from the
    // body.
    bram.link.answer("music.test", {200, "\xff\xfb\x90"});
    receive({.id = "a", .snipAudio = "http://music.test/a", .snipPic = "-", .duration = 30000});
    EXPECT_TRUE(bram.sees(tLTBAddFavs));
}

TEST_F(MusicInAVesk, APartnersSnippetNamesNoOtherFileAndNoOtherScheme) {
    bram.link.answer("music.test", {200, kTune});
    const auto before = bram.hardware.files.contents;
    // An id becomes part of a file name, so this one would lead out of the snippets' folder; the
    // next snippet has a file address instead of a web one. Both are refused before a request is
    // sent or a file changed.
    receive({.id = "/../login15d", .snipAudio = "http://music.test/a", .duration = 30000});
    receive({.id = "a", .snipAudio = "file://music.test/etc/passwd", .duration = 30000});
    EXPECT_THAT(bram.link.sentTo("music.test"), IsEmpty());
    EXPECT_EQ(bram.hardware.files.contents, before);

    receive({.id = "a", .snipAudio = "http://music.test/a", .snipPic = "-", .duration = 30000});
    EXPECT_EQ(playing(bram), "tba.mp3");
    EXPECT_TRUE(bram.sees("images/tb/defpic.png"));
}

TEST_F(MusicInAVesk, APartnersFloodOfSnippetsLeavesOnlyTheOneThatPlays) {
    bram.link.answer("music.test", {200, "\xff\xfb\x90" + std::string(64 << 10, 'x')});
    // Snippets come 1 s apart, 200 ms in receive() and 800 ms below, so each overtakes one that is
    // still playing. The earlier files must be gone at every step, with one audio file and one
    // cover left.
    for (int n = 1; n <= 30; ++n) {
        const std::string id = "s" + std::to_string(n);
        receive({.id = id,
                 .snipAudio = "http://music.test/" + id,
                 .snipPic = "http://music.test/" + id + ".jpg",
                 .duration = 30000});
        ASSERT_EQ(playing(bram), "tb" + id + ".mp3");
        ASSERT_THAT(downloaded(bram), UnorderedElementsAre("tb" + id + ".mp3", "tbpic" + id + ".jpg")) << n;
        world.run(800ms);
    }
    world.run(15s);
    EXPECT_EQ(playing(bram), "");
    EXPECT_THAT(downloaded(bram), IsEmpty());
}

TEST_F(MusicInAVesk, NoDownloadOutlivesTheVeskNorARunThatStopped) {
    // A partner's snippet overtaken by the next, one that plays, and one still on its way when the vesk ends.
    bram.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("late") != std::string::npos ? 5s : 0ms;
    };
    bram.link.answer("music.test", {200, kTune});
    const TbFavEntry late{
        .id = "late", .snipAudio = "http://music.test/late", .snipPic = "-", .duration = 30000};
    receive(late);
    // This overtakes the held download, which would end at 5 s. By 6 s it must have left no file,
    // while this snippet still plays.
    receive({.id = "a", .snipAudio = "http://music.test/a", .snipPic = "-", .duration = 30000});
    world.run(6s);
    ASSERT_THAT(downloaded(bram), ElementsAre("tba.mp3"));
    // Sent again so that it is under way when bram leaves.
    receive(late);

    // The covers of a search, and of one whose downloads have not ended, and the snippet chosen from it.
    ada.chooseTool(Tool::Music);
    go(ada);
    // How many covers a search brings depends on the seed.
    ASSERT_THAT(downloaded(ada), Not(IsEmpty()));
    ada.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/demo/") != std::string::npos ? 5s : 0ms;
    };
    go(ada);
    ada.tap(kMystery);

    bram.leaveVesk();
    ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
    ada.answer(1);
    // Outlasts the 5 s downloads on both phones, so a file written after the vesk ended would
    // show.
    world.run(10s);
    EXPECT_THAT(downloaded(ada), IsEmpty());
    EXPECT_THAT(downloaded(bram), IsEmpty());

    bram.quit();
    // Written while the app is not running, as if left by an earlier run. Starting clears the
    // temporary and caches folders, but a file in Documents could be a favourite and stays.
    bram.hardware.files.write({Folder::Temporary, "tbx.mp3"}, kTune);
    bram.hardware.files.write({Folder::Caches, "tbpicx.jpg"}, "a cover");
    bram.hardware.files.write({Folder::Documents, "tbx.mp3"}, kTune);
    bram.restart();
    EXPECT_THAT(downloaded(bram), IsEmpty());
    EXPECT_TRUE(bram.hardware.files.exists({Folder::Documents, "tbx.mp3"}));
}

TEST_F(MusicInAVesk, APlaylistServesSeveralSearchesUntilTheSelectionChanges) {
    ada.chooseTool(Tool::Music);
    // Three presses with one selection cost one search for playlists. The picked item changes the
    // selection, so the next press asks again, and the total becomes 2 because sent is not
    // cleared.
    for (int press = 0; press < 3; ++press) go(ada);
    EXPECT_THAT(ada.link.sentTo("type=playlist"), SizeIs(1));
    pick(ada, 3, 2);
    go(ada);
    EXPECT_THAT(ada.link.sentTo("type=playlist"), SizeIs(2));
}

TEST_F(MusicInAVesk, EachSelectionTakesItsRoad) {
    // A case gives the source, the item picked in each of the three rows, and a pattern for the
    // address of the first search. The patterns leave open what may vary, such as charts or hits
    // and some offsets, and a closing $ checks that nothing follows.
    const std::tuple<int, std::array<int, 3>, const char*> cases[] = {
        {1, {1, 2, 2}, R"(query=top\+(charts|hits)\+user%3Aspotify&offset=0&limit=50&type=playlist$)"},
        {1, {1, 1, 4}, R"(query=metal\+user)"},
        {1, {3, 1, 1}, R"(query=(summer|beach)\+user)"},
        {1, {4, 1, 2}, R"(offset=[0-9]+&type=track&q=pop\+birthday\+NOT\+artist%3Aein$)"},
        {1,
         {5, 2, 5},
         R"(q=genre:%22dance-pop%22\+love\+year:2016-2027\+OR\+club%2Fdance\+love\+year:2016-2027$)"},
        {2, {1, 6, 2}, R"(/search/playlist\?q=80$)"},
        {2, {1, 8, 2}, R"(/search/track\?order=RANKING&q=pop\+60s&index=[0-9]+$)"},
        {2, {8, 1, 5}, R"(q=dance\+miss\+you&index=)"},
    };
    for (const auto& [source, items, address] : cases) {
        ada.state().music.tbsrc = source;
        ada.chooseTool(Tool::Music);
        for (int category = 1; category <= 3; ++category) pick(ada, category, items[category - 1]);
        ada.link.sent.clear();
        go(ada);
        EXPECT_THAT(ada.link.sentTo("/search").at(0).url, ContainsRegex(address));
        EXPECT_TRUE(ada.sees(kMystery)) << address;
    }
}

TEST_F(MusicInAVesk, GoDuringAGlideUsesTheLastSelectionAndTheRowThenSettlesOnAnItem) {
    ada.chooseTool(Tool::Music);
    const double y = ada.find("images/tb/cats/32.png").box.centre().y;
    ada.drag({250, y}, {150, y}, 5);
    // Pressed without a wait, while the row is still moving, so the search is the one for the
    // selection before the drag.
    ada.tap(tBTBGo);
    EXPECT_THAT(ada.link.sentTo("query=top"), SizeIs(1));
    world.run(2s);
    EXPECT_FALSE(ada.sees(" -"));
    EXPECT_FALSE(ada.sees(" " + ada.tr(tTBCatGenreV[1])));
}

TEST_F(MusicInAVesk, UselessRepliesEndInNoResults) {
    ada.chooseTool(Tool::Music);
    for (const int period : {2, 9}) {
        pick(ada, 2, period);
        // An empty response, a refused token, a number in place of a playlist, and a page that
        // claims 120 tracks but holds none.
        for (const HttpResponse& reply :
             std::vector<HttpResponse>{{},
                                       {401, R"({"error":{}})"},
                                       {200, R"({"playlists":{"items":[7]}})"},
                                       {200, R"({"tracks":{"items":[],"total":120}})"}}) {
            ada.link.answer("/search", reply);
            ada.link.sent.clear();
            go(ada);
            world.run(2s);
            EXPECT_TRUE(ada.sees(kNoResults)) << reply.body;
            // A useless reply may lead to one more request but not to a string of them, even when
            // the total promises more.
            EXPECT_LE(ada.link.sentTo("/search").size(), 2);
        }
    }
}

// doStatus is shared between the screens, so the strip has to keep its message when a code arrives
// that is not its own.
TEST_F(MusicInAVesk, TheStripIsLeftAloneByACodeMeantForTheHomeScreen) {
    ada.link.answer("/search", {});
    ada.chooseTool(Tool::Music);
    go(ada);
    world.run(2s);
    ASSERT_TRUE(ada.sees(kNoResults));
    // What a fetch of missed vesks that started on the home screen leaves when it ends.
    ada.state().progress.doStatus = StatusCode::DEL;
    world.run(200ms);
    EXPECT_TRUE(ada.sees(kNoResults));
}

TEST_F(MusicInAVesk, TheTokenGoesToNoOtherHost) {
    // The playlist's address points to another host. It is followed, as at(0) needs a request to
    // look at, but without the Authorization header or any other.
    ada.link.answer("/search", {200, R"({"playlists":{"items":[{"href":"http://elsewhere.test/list"}]}})"});
    ada.chooseTool(Tool::Music);
    go(ada);
    EXPECT_THAT(ada.link.sentTo("elsewhere.test").at(0).headers, IsEmpty());
}

// There is no live partner here: ada records for bram and plays the snippet during the recording,
// so a plain World serves in place of the fixture.
TEST(MusicInAVeskmail, IsHeardWhenItIsPlayed) {
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
    ada.app().handoffs.recordFor(bram.state().me.person());
    world.run(2s);
    ada.chooseTool(Tool::Music);
    go(ada);
    ada.tap(kMystery);
    world.run(200ms);
    // Read before leaving, since that stops the sound.
    const std::string chosen = playing(ada);
    ada.leaveVesk();
    ada.answer(tBOk);
    world.run(1s);

    bram.suspendAndResume();
    bram.tap(kAda);
    bram.answer(tBTMPlay);
    // Waits for the popup rather than a fixed time, as the snippet comes at its own place in the
    // recording.
    EXPECT_TRUE(world.runUntil([&] { return bram.sees(tLTBNowPlaying); }));
    EXPECT_EQ(playing(bram), chosen);
}

}  // namespace
}  // namespace quimbly::live
