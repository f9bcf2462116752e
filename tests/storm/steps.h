#pragma once

// What errands are made of.

#include "storm/actor.h"

namespace quimbly::sim::step {

Step goHome();
Step arriveAt(std::string_view scene);
Step linger(Millis time);
Step whim();

/// These find a text or picture by the start of its name, and scroll for it if it is not in sight.
Step tap(std::string name);
Step tapRow(std::string name);
Step swipeRow(std::string name, double distance);
/// At shares of the screen's width and height.
Step tapAt(Point share);
Step pullToRefresh();
/// Replaces the text of the field with the keyboard, and presses return.
Step enter(std::string text);
/// Answers an alert that has this button, provided that it mentions `about`.
Step answer(std::string label, std::string about = {});

// On the live screen.
Step chooseTool(live::Tool tool);
Step stroke();
Step shake();
/// Until the partner has come, or the question about that has been answered with a veskmail.
Step awaitPartner();

}  // namespace quimbly::sim::step
