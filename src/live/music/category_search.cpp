/*
 * Turns the selection into three tracks with covers. A search draws again from the playlist it
 * still holds, asks for a new one, or looks for tracks by terms. Each way ends in finish(), which
 * reports to the strip and hands on exactly three tracks or none. Replies come back through guards
 * of the visit.
 */
#include "live/music/category_search.h"

#include "core/dates.h"
#include "engine/util/strings.h"

namespace quimbly::live {
namespace {

constexpr int kAny = 1;
constexpr int kBirthday = 4;
constexpr int kRecent = 2;
constexpr int kPop = 2, kRock = 3, kDance = 5;

constexpr std::string_view kThemeTerms[] = {"",      "+christmas", "+holiday", "+birthday",
                                            "+love", "+happy",     "+party",   "+miss+you"};

// The words for which the services have playlists, by item; one of an item's words is drawn.
constexpr std::string_view kChartWords = "top+charts top+hits";
constexpr std::string_view kThemeWords[] = {"",     "christmas",   "summer beach", "",
                                            "love", "good energy", "party",        ""};
constexpr std::string_view kPeriodWords[] = {"", "", "10s", "00s 00's", "90", "80", "70", "", ""};
constexpr std::string_view kGenreWords[] = {
    "", "top+charts top+hits pop", "rock", "metal", "dance", "blues", "soul"};

/// Empty when no playlist fits.
std::string_view playlistWords(Selection chosen, Random& random) {
    const auto [theme, period, genre] = chosen;
    if (theme == kAny && period == kRecent && genre == kPop) return kChartWords;
    if (theme == kAny && period == kAny)
        return kGenreWords[(genre == kAny ? random.between(2, 7) : genre) - 1];
    // What is left has a theme or a period other than "any". Playlists cover just one of the two,
    // and with no genre but "any" or pop: love with any period gives "love", while love together
    // with a period gives nothing and so leads to a track search.
    if (genre != kAny && genre != kPop) return "";
    if (period == kAny) return kThemeWords[theme - 1];
    return theme == kAny ? kPeriodWords[period - 1] : "";
}

}  // namespace

void CategorySearch::select(int Selection::*category, int item) {
    cSel_.*category = item;
    // Otherwise the next go() would still draw from the playlist of the earlier selection.
    plClicksLeft_ = 0;
}

void CategorySearch::go() {
    Random& random = app_.engine.random;
    status_ = StatusCode::SRCC;
    const std::string_view words = playlistWords(cSel_, random);
    if (words.empty()) return searchTracks(trackTerms(), random.between(1, 800), true);
    if (plClicksLeft_ == 0) return searchPlaylists(random.oneOf(split(words, ' ')));
    --plClicksLeft_;
    pickInARow(trL_);
}

std::string CategorySearch::trackTerms() const {
    const TbSource& source = app_.music.source();
    const std::string year = localYear(app_.device.clock.secondsSince1970());
    const std::string themeAndPeriod = std::string(kThemeTerms[cSel_.theme - 1]) +
                                       replaceAll(source.periodTerms[cSel_.period - 1], "<<YEAR>>", year);

    std::string terms = std::string(source.genreTerms[cSel_.genre - 1]) + themeAndPeriod;
    // The second genre term needs the theme and period again, as they were joined to the first one
    // alone.
    if (cSel_.genre == kDance && !source.sDance.empty()) terms += std::string(source.sDance) + themeAndPeriod;
    if (cSel_ == Selection{kBirthday, kAny, kPop}) terms += source.sBdayPop;
    if (cSel_ == Selection{kBirthday, kAny, kRock}) terms += source.sBdayRock;
    return terms;
}

void CategorySearch::searchTracks(const std::string& terms, int64_t offset, bool mayRetry) {
    app_.music.searchTracks(terms, offset, visit_.guard([=, this](const TbSource& source, const Json& reply) {
        // The page was drawn blindly, and may lie beyond the last; the total says where to look instead.
        const int64_t total = source.total(reply).value_or(0);
        // The second search passes false, so there is at most one retry. A total of 120 draws an
        // offset from 0 to 115; a total of 3 gives 0, as the upper bound may not go negative.
        // std::cmp_greater_equal keeps a negative total from being compared as a huge unsigned
        // number.
        if (mayRetry && source.listedCount(reply) == 0 && std::cmp_greater_equal(total, kResults)) {
            return searchTracks(
                terms, app_.engine.random.between<int64_t>(0, std::max<int64_t>(total - 5, 0)), false);
        }
        pickDifferentArtists(source.tracksFound(reply));
    }));
}

void CategorySearch::searchPlaylists(std::string_view word) {
    const auto hold = visit_.guard([this, asked = cSel_](const TbSource& source, const Json& reply) {
        const std::vector<TrackEntry> tracks = source.tracksOfPlaylist(reply);
        // The selection may have changed while the playlist was on its way. Its tracks are still
        // offered, but are not kept for later searches, which would then be answered with the
        // wrong kind.
        if (asked == cSel_ && tracks.size() > kResults) {
            trL_ = tracks;
            // 4 tracks are good for 1 more search, 20 for 3 and 100 for 17.
            plClicksLeft_ = (tracks.size() + 3) / 6;
        }
        pickInARow(tracks);
    });
    app_.music.searchPlaylists(word, visit_.guard([this, hold](const TbSource& source, const Json& reply) {
        const std::string url = source.randomPlaylistUrl(reply, app_.engine.random);
        url.empty() ? finish({}) : app_.music.fetchPlaylist(url, hold);
    }));
}

void CategorySearch::pickDifferentArtists(const std::vector<TrackEntry>& tracks) {
    std::vector<TrackEntry> results;
    for (const TrackEntry& track : tracks) {
        const bool newArtist = std::ranges::count(results, track.artist, &TrackEntry::artist) == 0;
        if (newArtist && results.size() < kResults) results.push_back(track);
    }
    finish(std::move(results));
}

void CategorySearch::pickInARow(const std::vector<TrackEntry>& tracks) {
    // Exactly three count as none here, matching the test that decides whether a playlist is kept.
    // Out of ten tracks the first is one of 0 to 7, so that two more follow it.
    if (tracks.size() <= kResults) return finish({});
    const auto first = tracks.begin() + static_cast<std::ptrdiff_t>(
                                            app_.engine.random.between<size_t>(0, tracks.size() - kResults));
    finish({first, first + kResults});
}

void CategorySearch::finish(std::vector<TrackEntry> results) {
    // TBDT stands while the covers are fetched, and DEL replaces it just before the results are
    // handed on. With fewer than three, found_ is not called, so results already on show stay
    // there.
    status_ = results.size() == kResults ? StatusCode::TBDT : StatusCode::NORS;
    if (results.size() != kResults) return;
    app_.snippets.downloadCovers(results, visit_.guard([this, results] {
        status_ = StatusCode::DEL;
        found_(results);
    }));
}

}  // namespace quimbly::live
