#pragma once

#include <span>

#include "engine/widgets/scroll_row.h"
#include "live/music/category_search.h"

namespace quimbly::live {

/// The music menu is laid out in sixteenths of the play area.
constexpr double musicMenuUnit(const Dim& dim) {
    return dim.playArea().height() / 16;
}

struct Category {
    /// From 1; it gives the row's place and its pictures' names.
    int number;
    Phrase name;
    std::span<const Phrase> labels;
    int Selection::*item;
};

/// A category's header, and under it the row of its items with the selected one in the middle.
class CategoryRow {
public:
    CategoryRow(Context& app, const Group& parent, const Category& category, CategorySearch& search);

private:
    void select(double item);
    void show(Millis time);

    Context& app_;
    const Category& category_;
    CategorySearch& search_;
    const double spacing_ = app_.dim.xB / 5;
    Group backdrop_;
    Text label_;
    ScrollRow row_;
};

}  // namespace quimbly::live
