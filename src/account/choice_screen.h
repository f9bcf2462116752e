#pragma once

#include "core/screen.h"

namespace quimbly::account {

/// The three ways in: by user name, by registering, or through the social network.
class ChoiceScreen : public Screen {
public:
    ChoiceScreen(Context& app, Group view);

private:
    /// Returns the bar's centre.
    Point addBar(double sixteenths, Colour colour, Callback action);
    void addDivider(double y);
    void signInSocially();

    bool signingIn_ = false;
};

}  // namespace quimbly::account
