#pragma once

#include "core/screen.h"

namespace quimbly::social {

/// The splash: signs the stored user in and passes on to the home screen, or offers the sign-in choice.
class FirstScreen : public Screen {
public:
    FirstScreen(Context& app, Group view);

    void enter() override;
    /// Nobody is signed in here, so there is nothing to poll.
    void enterFrame() override {}

private:
    void dispatch();
};

}  // namespace quimbly::social
