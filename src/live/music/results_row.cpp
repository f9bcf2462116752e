/*
 * Lays out search results and favourites as one row of equal slots and reports the one that is
 * chosen. Drawing and choosing share the same numbering: slots 0 to 2 are results, and favourite
 * n, from 0, has slot 3 + n. The results have a group of their own, redrawn for each search, while
 * favourites are added frame by frame as scrolling uncovers them.
 */
#include "live/music/results_row.h"

#include "core/names.h"
#include "live/music/category_search.h"

namespace quimbly::live {
namespace {

constexpr size_t kResults = CategorySearch::kResults;
constexpr Colour kInk = Colour::grey(0.2);

}  // namespace

// The order of the members matters: row_ takes its width from slot_ and favourites_, and results_
// is a group inside row_. The favourites are a copy, so slots keep their meaning while the row
// exists, even if one is added meanwhile.
ResultsRow::ResultsRow(Context& app, const Group& parent, Box box, Handler chosen)
    : app_(app),
      chosen_(std::move(chosen)),
      slot_{box.width() / kResults, box.height()},
      row_(app.engine, parent, box, static_cast<double>(kResults + favourites_.size()) * slot_.width) {
    // A negative position is raised to 0 first, because converting a negative double to size_t is
    // undefined.
    row_.onChoose = [this](Point at) { choose(static_cast<size_t>(std::max(at.x / slot_.width, 0.0))); };
    drawResults();
    app.engine.frameEnding.listen(lifetime_, [this] { drawFavouritesInView(); });
}

void ResultsRow::showResults(const std::vector<TrackEntry>& results) {
    resL_ = results;
    drawResults();
    row_.scrollTo(0, 100ms);
}

void ResultsRow::choose(size_t slot) {
    // The handler may destroy this row and chosen_ with it, so a local copy is called, and nothing
    // of the row is touched afterwards.
    const Handler chosen = chosen_;
    if (slot < resL_.size()) return chosen(resL_[slot], SnippetPlayer::Origin::Download);
    // Slot 4 is favourite 1. While there are no results, slots 0 to 2 pass neither test and do
    // nothing.
    if (slot >= kResults && slot - kResults < favourites_.size()) {
        chosen(favourites_[slot - kResults], SnippetPlayer::Origin::Favourite);
    }
}

void ResultsRow::drawResults() const {
    results_.clear();
    for (size_t slot = 0; slot < kResults; ++slot) {
        const Box frame = Box::around(centreOf(slot), square(slot_.height / 2 + 4));
        results_.addRect(frame, {.fill = kGreen});
        if (resL_.empty()) {
            results_.addRect(Box::around(frame.centre(), square(slot_.height / 2)),
                             {.fill = Colour::grey(0.92)});
            drawSlot(results_, slot, kNone, kNone, std::nullopt);
        } else if (slot + 1 == kResults) {
            // Just the drawing hides the last track: choose() hands on the real entry.
            drawSlot(results_, slot, "", "Mystery Song", "images/tb/ms.png");
        } else {
            const TrackEntry& track = resL_[slot];
            drawSlot(results_, slot, trimText(track.artist, 16), trimText(track.title, 16),
                     SnippetFiles::downloaded(track.id).cover);
        }
    }
}

// Not all at once: decoding the covers of a long list would hold up the vesk.
void ResultsRow::drawFavouritesInView() {
    // The view is three slots wide, so favourite n comes in from the right once the offset exceeds
    // n slots. None is drawn at offset 0; at 1.5 slots, 0 and 1 are. The count never goes back, so
    // each is drawn once.
    while (favouritesDrawn_ < favourites_.size() &&
           static_cast<double>(favouritesDrawn_) * slot_.width < row_.offset()) {
        const TbFavEntry& favourite = favourites_[favouritesDrawn_];
        drawSlot(row_.content(), kResults + favouritesDrawn_++, trimText(favourite.artist, 22),
                 trimText(favourite.title, 22), SnippetFiles::kept(favourite.id).cover);
    }
}

void ResultsRow::drawSlot(const Group& layer, size_t slot, std::string_view artist, std::string_view title,
                          const std::optional<File>& cover) const {
    const Point centre = centreOf(slot), aside{0, slot_.height / 4 + 9};
    const double room = slot_.width - 4;
    layer.addText(artist, centre - aside, {.size = 10, .colour = kInk, .font = Font::Medium, .fit = room});
    if (cover) addCover(layer, *cover, centre, slot_.height / 2);
    layer.addText(title, centre + aside, {.size = 10, .colour = kInk, .fit = room});
}

}  // namespace quimbly::live
