/*
 * Draws the rows of the favourites screen, sized by the screen width and the row height.
 * Favourites and search results both go through drawSnippet(), which puts a cover on the left,
 * artist, title and a note beside it, and possibly an icon on the right; the callers choose the
 * cover, note and icon. addLine() keeps the text lines in one column.
 */
#include "social/favourites/snippet_rows.h"

#include "core/dates.h"
#include "core/names.h"

namespace quimbly::social {
namespace {

using namespace text;

constexpr size_t kLongestName = 22;
constexpr Colour kGrey = Colour::grey(0.45);

}  // namespace

// The number becomes part of the file name, so each source on offer needs its image. A width of
// 192 gives a height of 64.
Image addSourceLogo(const Group& parent, int src, Point centre, double width) {
    return parent.addImage("images/tb/tbsrc" + std::to_string(src) + ".png", centre, {width, width / 3});
}

void SnippetRows::drawHeader(const Group& row) const {
    const double width = app_.dim.xB, y = 0.33 * hdrH();
    // The three parts share the width: at 320 the texts take at most 96 around 53 and 267, and the
    // logo fills the third between them.
    const TextStyle aside{.size = width / 26, .colour = kGrey, .fit = 0.3 * width};
    row.addText(app_.tr(tLTBSourcePref), {width / 6, y}, aside);
    addSourceLogo(row, app_.state.music.tbsrc, {width / 2, y}, width / 3);
    row.addText(app_.tr(tLTBSourceClick), {5 * width / 6, y}, aside);
    row.addText(app_.tr(tLTBYourFavTBs), {width / 2, 0.78 * hdrH()},
                {.size = width / 20, .colour = kGreen, .font = Font::Medium});
}

void SnippetRows::drawFavourite(const Group& row, const TbFavEntry& favourite) const {
    // The source can be unknown, which gives a null pointer; the note and the icon then fall back
    // to their unknown versions.
    const TbSource* source = tbSource(favourite.src);
    std::optional<File> icon;
    // A purchased favourite has no icon, in step with askForFullSong(), which does nothing for it.
    if (!favourite.purchased) icon = "images/tb/" + std::string(source ? source->icon : "iconunknown.png");
    drawSnippet(row, favourite, SnippetFiles::kept(favourite.id).cover,
                source ? app_.tr(tLTBClickFull, source->name) : app_.tr(tLTBUnknownFull), icon);
    // The age goes above the three lines of drawSnippet(), which begin at 0.38 of the row height.
    addLine(row, relativeTime(favourite.timeCreated, app_.state.serverTime, app_.state.langnr), 0.17,
            {.size = app_.dim.xB / 30, .colour = kGrey});
}

void SnippetRows::drawInstruction(const Group& row) const {
    row.addText(
        app_.tr(tTBSInstruction), {app_.dim.xB / 2, promptH() / 2},
        {.size = app_.dim.xB / 20, .colour = kGreen, .font = Font::Medium, .fit = 0.95 * app_.dim.xB});
}

void SnippetRows::drawResult(const Group& row, const TrackEntry& track, bool isFav) const {
    drawSnippet(row, track, SnippetFiles::downloaded(track.id).cover, app_.tr(isFav ? tLTBFavTB : tMTBSFav),
                isFav ? "images/icontmgrowon.png" : "images/icontmgrowoff.png");
}

void SnippetRows::drawSnippet(const Group& row, const TbFavEntry& snippet, const File& cover,
                              const std::string& note, const std::optional<File>& icon) const {
    const double width = app_.dim.xB;
    addCover(row, cover, {rowH() / 2, rowH() / 2}, 0.8 * rowH());
    addLine(row, trimText(snippet.artist, kLongestName), 0.38, {.size = width / 22, .font = Font::Medium});
    addLine(row, trimText(snippet.title, kLongestName), 0.6, {.size = width / 22});
    addLine(row, note, 0.82, {.size = width / 30, .colour = kPurple});
    // With a width of 320 and rows 80 high, the icon reaches from about 279 to 313, inside the
    // square that FavouritesScreen::handle() treats as a button.
    if (icon) row.addImage(*icon, {width - 0.3 * rowH(), rowH() / 2}, square(0.42 * rowH()));
}

void SnippetRows::addLine(const Group& row, std::string_view words, double height, TextStyle style) const {
    style.align = Align::Left;
    // Text starts one row height from the left and ends 0.55 of one before the right edge: from 80
    // to 276 in the same example, just short of the icon.
    style.fit = app_.dim.xB - 1.55 * rowH();
    row.addText(words, {rowH(), height * rowH()}, style);
}

}  // namespace quimbly::social
