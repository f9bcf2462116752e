/*
 * Checks the demo services that stand in for music search and a social network, first the
 * catalogue by direct calls and then the same data through the backend's addresses. The catalogue
 * tests ask for enough variety and length whatever the query. The service tests follow the links
 * and tokens in one answer to the next request, as a client would, and put files in the demo
 * folder where an answer points to one.
 */
#include <set>

#include "backend_fixture.h"
#include "server/base/disk.h"
#include "server/base/secrets.h"
#include "server/demo/music_search.h"

namespace quimbly::server {
namespace {

using Terms = std::vector<std::string>;

/// Wherever a page starts, its first five tracks must offer three artists.
void expectThreeArtistsEverywhere(const std::string& query) {
    const auto tracks = findTracks(query);
    // A failed ASSERT leaves only this helper, so the caller goes on to its next query.
    ASSERT_GE(tracks.size(), 3) << query;
    // With seven tracks the windows start at 0, 1 and 2; with three or four there is a single
    // window, of all of them.
    const size_t window = std::min<size_t>(5, tracks.size());
    for (size_t start = 0; start + window <= tracks.size(); ++start) {
        std::set<std::string_view> artists;
        for (size_t i = start; i < start + window; ++i) {
            // A track without a tune adds no artist, so if two of five lack one, the other three
            // must all be by different artists.
            if (tracks[i]->tune) artists.insert(tracks[i]->artist);
        }
        ASSERT_GE(artists.size(), 3) << query << " at " << start;
    }
}

TEST(MusicCatalogue, EveryCombinationOfCategoriesFindsThreeArtists) {
    const Terms themes = {"",      " christmas", " holiday", " birthday",
                          " love", " happy",     " party",   " miss you"};
    // Entries with words begin with a space so that they can be joined to a genre as they stand.
    // Eight themes by seventeen periods make 136 combinations.
    const Terms periods = {"",
                           " year:2016-2031",
                           " year:2010-2019",
                           " year:2000-2009",
                           " year:1990-1999",
                           " year:1980-1989",
                           " year:1970-1979",
                           " year:1960-1969",
                           " year:1900-1959",
                           " 2016",
                           " 201",
                           " 200",
                           " 90s",
                           " 80s",
                           " 70s",
                           " 60s",
                           " oldies"};
    for (const std::string& theme : themes) {
        for (const std::string& period : periods) {
            const std::string rest = theme + period;
            if (!rest.empty()) expectThreeArtistsEverywhere(rest);
            for (const char* genre : {"pop", "rock", "metal", "dance", "blues", "soul"})
                expectThreeArtistsEverywhere(genre + rest);
            // The theme and period are repeated after OR so that they narrow both alternatives.
            expectThreeArtistsEverywhere("genre:\"dance-pop\"" + rest + " OR club/dance" + rest);
        }
    }
    // Leaving out an artist must still leave three others in every window.
    expectThreeArtistsEverywhere("pop birthday NOT artist:ein");
    expectThreeArtistsEverywhere("rock birthday NOT artist:cats");
}

TEST(MusicCatalogue, EveryPlaylistWordFindsAFullPlaylist) {
    for (const std::string word :
         {"christmas", "summer", "beach", "love",  "good",  "energy", "party",      "10s",
          "00s",       "00's",   "90",    "80",    "70",    "60",     "top charts", "top hits",
          "pop",       "rock",   "metal", "dance", "blues", "soul"}) {
        const auto found = findPlaylists(word + " user:spotify");
        // This has to stop the test, as `front()` below is undefined on an empty list.
        ASSERT_THAT(found, Not(IsEmpty())) << word;
        EXPECT_GT(tracksOf(*found.front()).size(), 25) << word;
    }
}

TEST(MusicCatalogue, FreeTextMatchesArtistsAndTitles) {
    const auto found = findTracks("Neon OTT christmas");
    // Words match in either case and by their beginning, as "OTT" does in "Otter". `Each` also
    // holds for an empty list, hence the check that something was found.
    EXPECT_THAT(found, AllOf(Not(IsEmpty()), Each(Field(&Track::artist, "Neon Otter"))));
    // An operator or a field name with nothing to apply to finds nothing, instead of everything.
    for (const char* nothing : {"qzxv", "", "?!", "OR", "year:"})
        EXPECT_THAT(findTracks(nothing), IsEmpty()) << nothing;
    EXPECT_THAT(allTracks(), AllOf(Contains(Field(&Track::tune, 0)), Contains(Field(&Track::cover, 0))));
}

class DemoServices : public BackendFixture {
protected:
    void place(const std::string& name, const std::string& bytes) {
        // The name may hold a folder, as in "covers/1.jpg", which must exist before the file is
        // written.
        makePrivateFolder((folder_ / "demo" / name).parent_path());
        writePrivateFile(folder_ / "demo" / name, bytes);
    }

    Answer musicToken(const std::string& secret) {
        // The client id is the right one whatever the secret, so a refusal is due to the secret
        // alone. The body is a form, not JSON.
        return send("POST", setting("spotifyAccountsUrl") + "/api/token", "grant_type=client_credentials",
                    {{"authorization", "Basic " + toBase64(setting("clientIdSP") + ":" + secret)}});
    }
};

TEST_F(DemoServices, TheFirstMusicFormatPagesAndAnswersOnlyWithItsToken) {
    EXPECT_EQ(musicToken("wrong").status, 400);
    const Headers bearer = {
        {"authorization", "Bearer " + textOf(musicToken(setting("secretKeySP")).json(), "access_token")}};
    const std::string search = setting("spotifyApiUrl") + "/v1/search?";
    const auto tracks = [&](int offset) {
        return search + "limit=50&offset=" + std::to_string(offset) + "&type=track&q=rock+love";
    };
    const auto page = [&](int offset) { return send("GET", tracks(offset), "", bearer).json()["tracks"]; };
    // A page past the end is empty but still tells the full total.
    EXPECT_EQ(page(800), Json({{"items", Json::array()}, {"total", 32}}));
    // Offset 31 of 32 leaves one match, yet the page must hold five tracks, the number that the
    // three-artist rule looks at.
    EXPECT_THAT(page(31)["items"], SizeIs(5));
    // The offset counts tracks, not pages, and the order stays the same between requests.
    EXPECT_EQ(page(2)["items"][0], page(0)["items"][2]);

    // Files are placed for a range of numbers because the test does not know which tune and cover
    // the first track has.
    for (int i = 1; i <= 12; ++i) place("covers/" + std::to_string(i) + ".jpg", "cover");
    for (int i = 1; i <= 6; ++i) place("tunes/" + std::to_string(i) + ".mp3", "tune");
    const Json track = page(0)["items"][0];
    EXPECT_EQ(get(track["preview_url"]).body, "tune");
    EXPECT_EQ(get(track["album"]["images"][1]["url"]).body, "cover");
    EXPECT_THAT(get(track["external_urls"]["spotify"]).body,
                HasSubstr(track["artists"][0]["name"].get<std::string>()));

    const std::string playlists = search + "query=00's+user%3Aspotify&offset=0&limit=50&type=playlist";
    const std::string playlist = send("GET", playlists, "", bearer).json()["playlists"]["items"][0]["href"];
    // The playlist's own address came out of the search, and it wants the token as well.
    EXPECT_TRUE(send("GET", playlist, "", bearer).json()["tracks"]["items"][0]["track"]["id"].is_string());

    const Json noToken = {{"error", {{"status", 401}, {"message", "No token provided"}}}};
    for (const std::string& address : {tracks(0), playlists, playlist}) {
        const Answer refused = get(address);
        EXPECT_EQ(refused.status, 401) << address;
        EXPECT_EQ(refused.json(), noToken) << address;
        // This token is genuine but was issued by the social service, so it must not open the
        // music one.
        EXPECT_EQ(send("GET", address, "", {{"authorization", "Bearer " + socialToken("1001")}}).status, 401);
    }
    // The hand-moved clock ends the token's life: the same header fetched this playlist a moment
    // ago.
    runtime_.advance(1h);
    EXPECT_EQ(send("GET", playlist, "", bearer).status, 401);
    EXPECT_EQ(send("GET", playlists, "", bearer).status, 401);
}

TEST_F(DemoServices, TheSecondMusicFormatPagesByTwentyFive) {
    const Json found =
        get(setting("deezerApiUrl") + "/search/track?order=RANKING&q=rock+love&index=1").json();
    EXPECT_EQ(found["total"], 32);
    // From index 1 there are 31 of the 32 left, and the page is cut at 25.
    EXPECT_THAT(found["data"], SizeIs(25));
    EXPECT_TRUE(found["data"][0]["id"].is_number());

    const Json playlist = get(setting("deezerApiUrl") + "/search/playlist?q=top+hits").json()["data"][0];
    EXPECT_EQ(playlist["nb_tracks"], 40);
    // 40 tracks less the first 20 leave 20, which is under the page size, so the last page is
    // short.
    EXPECT_THAT(get(textOf(playlist, "tracklist") + "?index=20").json()["data"], SizeIs(20));
}

TEST_F(DemoServices, SamplePeopleHaveProfilesAndPictures) {
    EXPECT_THAT(column(get("/graph/login/people").json()["data"], "name"),
                ElementsAre("Ada Lindqvist", "Bram de Vries", "Carmen Ortega", "Dev Patel", "Emi Tanaka"));
    // The comparison is of the whole object, so fields that were not asked for must be absent. The
    // last name is all that follows the first word, "de Vries" and not "Vries".
    EXPECT_EQ(get("/graph/me?fields=id,last_name&access_token=" + socialToken("1002")).json(),
              Json({{"id", "1002"}, {"last_name", "de Vries"}}));
    EXPECT_EQ(get("/graph/me?access_token=x").json()["error"]["code"], 190);

    const Answer picture = get("/graph/1002/picture");
    EXPECT_EQ(picture.status, 302);
    // The redirect is given whether or not there is a picture. Once the file is placed the same
    // address serves it without a restart, so the folder is looked at on request.
    EXPECT_EQ(get(picture.location).status, 404);
    place("people/1002.jpg", "Bram");
    EXPECT_EQ(get(picture.location).body, "Bram");

    // Without a demo folder the sample people are gone altogether, although the data folder is
    // kept.
    restart(false);
    EXPECT_EQ(get("/graph/login/people").status, 404);
}

}  // namespace
}  // namespace quimbly::server
