#pragma once

// What the tests of these screens have a person do again and again.

#include <gmock/gmock.h>

#include "world/world.h"

namespace quimbly::sim {

using namespace text;
using Names = std::initializer_list<const char*>;

/// From the home screen; each returns when the list has loaded.
void openContacts(Phone& phone);
void openGroup(Phone& phone, const std::string& name);
void search(Phone& phone, const std::string& query);
/// With the back button of the contacts or the group screen.
void goHome(Phone& phone);

/// Pulls the list down by `distance` and lets go.
void pullToRefresh(Phone& phone, double distance = 90);
/// On the part of the list that has no rows.
void swipeBelowRows(Phone& phone, double distance);

/// On the contacts screen.
void choose(Phone& phone, Names people);
void switchToSecret(Phone& phone);
/// From the home screen, and back to it.
void createGroup(Phone& owner, const std::string& name, Names invited);
void joinGroup(Phone& phone, const std::string& name);

/// The file names of the pictures on the row with that title.
std::vector<std::string> picturesBeside(Phone& phone, std::string_view title);
Colour colourOf(Phone& phone, std::string_view text);

inline auto Shows(const std::string& picture) {
    return testing::Contains("images/" + picture + ".png");
}

}  // namespace quimbly::sim
