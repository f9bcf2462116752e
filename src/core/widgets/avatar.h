#pragma once

#include "engine/display/group.h"

namespace quimbly {

struct AvatarStyle {
    /// The diameter of a picture.
    double size;
    /// The radius of the circle with initials, and their type size.
    double radius = size / 2;
    double fontSize = size / 2;
    /// Gives the second initial of a name that is one word.
    std::string_view missingLastName;
    /// For a name that is kept in parts: the last name, which then need not follow the first name in the
    /// full name.
    std::optional<std::string_view> lastName;
};

/// A picture masked to a circle, shown as `Group::addImage` shows it.
Image addRoundPicture(const Group& parent, const File& file, Point centre, double size, Callback shown = {});

/// A person's round picture or, while there is none to show, their initials on a colour that follows from
/// their name. The group's origin is the centre.
Group addAvatar(const Group& parent, Point centre, const std::optional<File>& picture,
                std::string_view firstName, std::string_view fullName, const AvatarStyle& style);

}  // namespace quimbly
