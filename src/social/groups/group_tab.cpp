#include "social/groups/group_tab.h"

#include "core/names.h"

namespace quimbly::social {

void GroupTab::showEntries(size_t count) {
    host_.list.deleteAllRows();
    host_.list.insertRow(Dim::baseHeight);
    for (size_t entry = 0; entry < count; ++entry) host_.list.insertRow(rowSize_.height);
}

void GroupTab::draw(size_t row, const Group& view) const {
    if (row > 0) return drawEntry(row - 1, view);
    const double width = rowSize_.width;
    view.addText(app_.tr(header_), {width / 2, Dim::baseHeight / 2},
                 {.size = width / 16, .colour = kGreen, .font = Font::Medium, .fit = 0.92 * width});
}

void GroupTab::handle(const RowEvent& event) {
    app_.playButtonSound();
    if (!event.row) return belowRows(event.kind);
    *event.row == 0 ? onHeader(event.kind) : onEntry(event.kind, *event.row - 1);
}

std::string GroupTab::titleOf(const Person& person) {
    return cutAfterCharacters(person.full, 23);
}

std::optional<File> GroupTab::pictureOf(const Person& person) const {
    if (person.ltype != LoginType::Social && person.ltype != LoginType::Email) return std::nullopt;
    return app_.filehandling.getFilepath(person);
}

}  // namespace quimbly::social
