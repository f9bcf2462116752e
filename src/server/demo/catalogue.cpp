/*
 * Makes up a fixed catalogue of songs from small tables of genres, themes, periods and nouns.
 * `makeTrack` works out every property from the index alone, so a track keeps its id and contents
 * from run to run. The playlists hold search words rather than tracks, chosen from the words that
 * `makeTrack` gives them.
 */
#include "server/demo/catalogue.h"

#include <array>

#include <fmt/core.h>

#include "server/demo/music_search.h"

namespace quimbly::server {
namespace {

constexpr int kCovers = 12;
constexpr int kTunes = 6;
constexpr int kFirstId = 10001;
constexpr int kVoices = 4;

struct Genre {
    std::string_view words;
    std::array<std::string_view, kVoices> artists;
};

constexpr Genre kGenres[] = {
    {"pop", {"Mila Fennick", "The Paper Comets", "Juno Vale", "Tangerine Avenue"}},
    {"rock", {"Gravel Choir", "The Tin Foxes", "Harbour Static", "Edda Thorne"}},
    {"metal", {"Iron Orchard", "Vantablade", "Cinder Throne", "Wolfram Tide"}},
    {"dance pop club", {"Neon Otter", "DJ Quillon", "Pixel Parade", "Kiki Voltage"}},
    {"blues", {"Otis Marlow", "Delta June", "Slim Hollis", "The Porch Lamps"}},
    {"soul", {"Velma Rae", "The Amber Tones", "Cyrus Bell", "Nadia Okafor"}},
};

struct Theme {
    std::string_view words;
    // Each title holds one `{}` for the noun. It is formatted at run time, so a malformed one
    // fails only when the tracks are made.
    std::array<std::string_view, kVoices> titles;
};

constexpr Theme kThemes[] = {
    {"christmas", {"{} Christmas", "Snow on the {}", "{} Sleigh Ride", "Tinsel and {}"}},
    {"holiday summer beach", {"{} Holiday", "{} Beach", "Summer of {}", "Postcard from {} Bay"}},
    {"birthday", {"{} Birthday", "{} Candles", "Cake and {}", "Another {} Year"}},
    {"love", {"{} Love", "My {} Heart", "Kiss Me, {}", "Love Like {}"}},
    {"happy good energy", {"Happy {}", "Good Morning, {}", "{} Smile", "Walking on {}"}},
    {"party", {"{} Party", "All Night {}", "{} Fever", "Turn Up the {}"}},
    {"miss you", {"Miss You, {}", "Come Home, {}", "{} Without You", "Letters to {}"}},
};

struct Period {
    std::string_view words;
    int firstYear;
    int years;
};

// The year 2016 has a row to itself, so it gets as many tracks as any whole decade here, enough to
// fill a list of its own.
constexpr Period kPeriods[] = {
    {"10s", 2016, 1},  {"10s", 2010, 6},  {"00s", 2000, 10}, {"90s", 1990, 10},
    {"80s", 1980, 10}, {"70s", 1970, 10}, {"60s", 1960, 10}, {"oldies", 1950, 10},
};

constexpr std::string_view kNouns[] = {
    "Velvet",   "Honey",  "Silver",  "Moonlight", "River",   "Thunder",  "Cherry",  "Marble",
    "Firefly",  "Ocean",  "Copper",  "Willow",    "Sugar",   "Midnight", "Lantern", "Coral",
    "Gold",     "Meadow", "Satin",   "Starlight", "Ginger",  "Echo",     "Crystal", "Maple",
    "Sunshine", "Indigo", "Caramel", "Feather",   "Rainbow",
};

constexpr int kThemeCount = std::size(kThemes);
constexpr int kPeriodCount = std::size(kPeriods);
// 7 themes, 8 periods and 6 genres make 336 combinations, and 4 voices make 1344 tracks of them. A
// row added to any of these tables changes what most ids stand for, and the product must not
// become a multiple of 101, the stride in `makeTrack`.
constexpr int kCombinations = kThemeCount * kPeriodCount * std::size(kGenres);

Track makeTrack(int index) {
    // The stride shares no factor with the number of combinations: it visits each once, well mixed.
    const int combination = index / kVoices * 101 % kCombinations;
    // Four indexes in a row share a combination and differ in voice. Index 5 has voice 1 and
    // combination 101, which splits into theme 3, period 6 and genre 1: love, the 60s and rock.
    const int voice = index % kVoices;
    const int periodIndex = combination / kThemeCount % kPeriodCount;
    const Theme& theme = kThemes[combination % kThemeCount];
    const Period& period = kPeriods[periodIndex];
    const Genre& genre = kGenres[combination / kThemeCount / kPeriodCount];

    // Index 5 becomes track 10006, "Love Like Indigo" by The Tin Foxes, from 1965, with cover 11
    // and tune 6. Real covers and tunes count from 1; every 17th track has cover 0 and every 12th
    // has tune 0, first at indexes 16 and 7.
    Track track{
        .id = kFirstId + index,
        .artist = std::string(genre.artists[voice]),
        .title = fmt::format(fmt::runtime(theme.titles[(voice + periodIndex) % kVoices]),
                             kNouns[(combination + 11 * voice) % std::size(kNouns)]),
        .year = period.firstYear + index % period.years,
        .cover = index % 17 == 16 ? 0 : 1 + (combination + 5 * voice) % kCovers,
        .tune = index % (3 * kVoices) == 7 ? 0 : 1 + index % kTunes,
    };
    // Made last, since it draws on the finished artist, title and year as well as the words of the
    // tables.
    track.words = searchWords(fmt::format("{} {} {} {} {} {}", track.artist, track.title, track.year,
                                          genre.words, theme.words, period.words));
    return track;
}

}  // namespace

const std::vector<Track>& allTracks() {
    // Built once, on the first call, even when several threads make it together; later calls
    // return the same list.
    static const std::vector<Track> kTracks = [] {
        std::vector<Track> tracks;
        for (int index = 0; index < kCombinations * kVoices; ++index) tracks.push_back(makeTrack(index));
        return tracks;
    }();
    return kTracks;
}

const std::vector<Playlist>& allPlaylists() {
    // The last value of each must use words that tracks carry: `pop 2016` joins a genre's word to
    // a year.
    static const std::vector<Playlist> kPlaylists = {
        {1, "Top Charts", "pop 2016"},
        {2, "Top Hits of Pop", "pop"},
        {3, "Rock Anthems", "rock"},
        {4, "Molten Metal", "metal"},
        {5, "Dance Floor", "dance"},
        {6, "Back Porch Blues", "blues"},
        {7, "Sweet Soul", "soul"},
        {8, "Christmas by the Fire", "christmas"},
        {9, "Summer at the Beach", "holiday"},
        {10, "Love Songs", "love"},
        {11, "Good Energy", "happy"},
        {12, "House Party", "party"},
        {13, "Best of the 10s", "10s"},
        {14, "Best of the 00s", "00s"},
        {15, "Best of the 90s", "90s"},
        {16, "Best of the 80s", "80s"},
        {17, "Best of the 70s", "70s"},
        {18, "Best of the 60s", "60s"},
    };
    return kPlaylists;
}

}  // namespace quimbly::server
