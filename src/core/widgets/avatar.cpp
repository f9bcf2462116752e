/*
 * Draws a person as a masked round picture, with coloured initials in its place until the
 * picture's callback removes them.
 */
#include "core/widgets/avatar.h"

#include "core/names.h"
#include "core/records/people.h"
#include "engine/util/strings.h"

namespace quimbly {
namespace {

// Chosen by the length of the full name modulo 10, so length 12 gives index 2. Adding or moving an
// entry changes the colours people have.
constexpr Colour pcolors[] = {{22, 160, 133}, {142, 68, 173},  {52, 73, 94},   {192, 57, 43}, {41, 128, 185},
                              {44, 62, 80},   {175, 122, 196}, {52, 152, 219}, {211, 84, 0},  {10, 10, 10}};

}  // namespace

Image addRoundPicture(const Group& parent, const File& file, Point centre, double size, Callback shown) {
    const Image picture = parent.addImage(file, centre, square(size), std::move(shown));
    picture.setMask("images/iconmask.png");
    return picture;
}

Group addAvatar(const Group& parent, Point centre, const std::optional<File>& picture, std::string_view first,
                std::string_view full, const AvatarStyle& style) {
    const Group avatar = parent.addGroup(centre);
    // The initials show until the picture does, which may be at once.
    const Group initials = avatar.addGroup();
    // `initials` has to exist before this call, as the callback may run inside it. The lambda
    // keeps its own copy of the handle, for it may also run after the return.
    if (picture) addRoundPicture(avatar, *picture, {}, style.size, [initials] { initials.remove(); });
    // The picture is already there, and the group for the initials is gone.
    if (!initials) return avatar;

    const std::string firstName = shownName(first), fullName = shownName(full);
    const std::string lastName =
        style.lastName ? shownName(*style.lastName) : lastNameOf(firstName, fullName);
    // An empty last name takes its letter from `missingLastName`.
    const std::string letters = firstCharacters(firstName, 1) +
                                firstCharacters(lastName.empty() ? style.missingLastName : lastName, 1);
    initials.addCircle({}, style.radius, {.fill = pcolors[fullName.size() % std::size(pcolors)]});
    initials.addText(capitals(letters), {},
                     {.size = style.fontSize, .colour = kWhite, .fit = 1.6 * style.radius});
    return avatar;
}

}  // namespace quimbly
