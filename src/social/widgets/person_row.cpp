#include "social/widgets/person_row.h"

#include "core/names.h"

namespace quimbly::social {

void PersonRow::addAvatar(const std::optional<File>& picture, const Person& person, double diameter,
                          double radius, std::string_view missingLastName,
                          std::optional<std::string_view> lastName) const {
    const double unit = size_.height;
    quimbly::addAvatar(view_, {indent() / 2, unit / 2}, picture, person.first, person.full,
                       {.size = diameter * unit,
                        .radius = radius * unit,
                        .fontSize = std::min(size_.width / 12, 0.93 * radius * unit),
                        .missingLastName = missingLastName,
                        .lastName = lastName});
}

Image PersonRow::addMarker(const File& picture, double size) {
    return view_.addImage(picture, reserveMarker(size), square(size * size_.height));
}

void PersonRow::addNewVeskmailMarker() {
    view_.addSprite("images/icontmnew.png", reserveMarker(0.6), square(0.6 * size_.height), 1800ms);
}

Point PersonRow::reserveMarker(double size) {
    const Point centre{size_.width - std::clamp(size_.height / 2, 30.0, 32.0), size_.height / 2};
    textEnd_ = centre.x - size * size_.height / 2 - 2;
    return centre;
}

void PersonRow::addParagraph(const std::string& words, Colour colour) const {
    const Size room{textEnd_ - indent(), 0.75 * size_.height};
    view_
        .addText(words, {indent(), size_.height / 2},
                 {.size = size_.width / 20, .colour = colour, .align = Align::Left, .wrap = room.width})
        .shrinkToFit(room);
}

void PersonRow::addLines(const Lines& lines) const {
    const double left = indent();
    const auto addLine = [&](const std::string& words, double y, double size, Colour colour) {
        view_.addText(shownName(words), {left, y * size_.height},
                      {.size = size, .colour = colour, .align = Align::Left, .fit = textEnd_ - left});
    };
    const bool hasUsername = !lines.username.empty() && lines.username != kNone;
    const bool hasFooter = !lines.footer.empty();

    addLine(lines.title, hasFooter ? 0.25 : hasUsername ? 0.34 : 0.5, size_.width / 20, lines.titleColour);
    if (hasUsername) {
        addLine("(" + cutAfterBytes(lines.username, 35) + ")", hasFooter ? 0.5 : 0.7, size_.width / 24,
                Colour::grey(0.4));
    }
    if (hasFooter) addLine(lines.footer, 0.75, size_.width / 20, Colour::grey(0.7));
}

}  // namespace quimbly::social
