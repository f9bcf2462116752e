/*
 * Draws one category as a header and a scrolling band of pictures, and turns a tap or the end of a
 * scroll into a selection. Both end in select(), which writes the item into the shared search;
 * show() then reads it back from there, since the row keeps no copy of its own.
 */
#include "live/music/category_row.h"

#include <fmt/core.h>

namespace quimbly::live {
namespace {

constexpr Colour kDark = Colour::grey(0.26);
/// The empty cells at either end, which let the first and the last item reach the middle.
constexpr double kMargin = 2;

// Category n is centred on 3n units and is two units high, with one above it for the header.
// Category 2 has its header from 4 to 5 and its band from 5 to 7.
Box bandOf(const Dim& dim, const Category& category) {
    const double s = musicMenuUnit(dim);
    return Box::around({dim.xB / 2, 3 * category.number * s}, {dim.xB, 2 * s});
}

}  // namespace

CategoryRow::CategoryRow(Context& app, const Group& parent, const Category& category, CategorySearch& search)
    : app_(app),
      category_(category),
      search_(search),
      backdrop_(parent.addGroup()),
      row_(app.engine, parent, bandOf(app.dim, category),
           (static_cast<double>(category.labels.size()) + 2 * kMargin) * spacing_) {
    const double s = musicMenuUnit(app.dim);
    const Box band = bandOf(app.dim, category);
    const Box header{0, band.top - s, band.right, band.top};
    backdrop_.addRect(header, {.fill = kDark});
    backdrop_.addText(app.tr(category.name) + " :", header.centre(),
                      {.size = 14, .colour = kWhite, .font = Font::Medium, .align = Align::Right});
    label_ = backdrop_.addText("", header.centre(), {.size = 14, .colour = kWhite, .align = Align::Left});
    backdrop_.addRect(band, {.fill = Colour::grey(0.73), .alpha = 0.9});
    backdrop_.addRect(Box::around(band.centre(), {spacing_, band.height()}), {.fill = kDark});

    for (int item = 1; item <= std::ssize(category.labels); ++item) {
        row_.content().addImage(fmt::format("images/tb/cats/{}{}.png", category.number, item),
                                {(kMargin + item - 0.5) * spacing_, s}, square(1.5 * s));
    }
    row_.onChoose = [this](Point at) {
        // Item n spans n + 1 to n + 2 spacings, so a tap at 2.5 gives ceil(0.5) = 1. A tap on an
        // empty end cell falls outside the labels and is ignored.
        const double item = std::ceil(at.x / spacing_ - kMargin);
        if (item >= 1 && item <= static_cast<double>(category_.labels.size())) select(item);
    };
    // The search keeps its selection until the row has come to rest.
    row_.onScrollBegan = [this] { label_.setText(" -"); };
    // Item n is in the middle at an offset of n - 1 spacings, so this takes the nearest: 1.2 gives
    // ceil(1.7) = 2. What lies past either end is clamped in select().
    row_.onScrollEnded = [this] { select(std::ceil(row_.offset() / spacing_ + 0.5)); };
    show(0ms);
}

void CategoryRow::select(double item) {
    app_.playButtonSound();
    search_.select(category_.item,
                   std::clamp(static_cast<int>(item), 1, static_cast<int>(category_.labels.size())));
    show(100ms);
}

void CategoryRow::show(Millis time) {
    const int index = search_.selection().*category_.item - 1;
    label_.setText(" " + app_.tr(category_.labels[index]));
    row_.scrollTo(index * spacing_, time);
}

}  // namespace quimbly::live
