#pragma once

#include "core/records/people.h"
#include "core/widgets/avatar.h"

namespace quimbly::social {

/// What every list's rows are made of: a round picture, up to three lines of text, and a marker at the right.
class PersonRow {
public:
    struct Lines {
        std::string title;
        Colour titleColour = kBlack;
        /// Shown in brackets, unless it is missing.
        std::string username;
        std::string footer;
    };

    PersonRow(Group view, Size size) : view_(std::move(view)), size_(size), textEnd_(size.width - 8) {}

    /// The picture's diameter and the radius of the circle with initials are shares of the row's height. The
    /// second initial is that of `lastName` when one is given, else of what follows the first name.
    void addAvatar(const std::optional<File>& picture, const Person& person, double diameter, double radius,
                   std::string_view missingLastName = {},
                   std::optional<std::string_view> lastName = std::nullopt) const;
    /// Sizes are shares of the row's height. The lines keep clear of a marker that was added before them.
    Image addMarker(const File& picture, double size);
    void addNewVeskmailMarker();
    /// For a marker of the caller's own making; returns its centre.
    Point reserveMarker(double size);
    void addLines(const Lines& lines) const;
    /// In place of the lines: one text that wraps.
    void addParagraph(const std::string& words, Colour colour) const;

private:
    /// The width of the picture's column.
    double indent() const { return std::max(size_.height, 62.0); }

    Group view_;
    Size size_;
    double textEnd_;
};

/// The user name that a row shows: only user-name accounts have one.
inline std::string shownUsername(const Person& person) {
    return person.ltype == LoginType::Email ? person.username : kNone;
}

}  // namespace quimbly::social
