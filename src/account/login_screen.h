/*
 * Signs a user in by name and password, typed in place.
 */
#pragma once

#include "account/forms/inline_form.h"

namespace quimbly::account {

class LoginScreen : public InlineForm {
public:
    LoginScreen(Context& app, Group view);

private:
    void logIn();
};

}  // namespace quimbly::account
