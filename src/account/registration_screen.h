#pragma once

#include "account/forms/editor_form.h"

namespace quimbly::account {

/// Makes an account with a user name and password, and signs in to it.
class RegistrationScreen : public EditorForm {
public:
    RegistrationScreen(Context& app, Group view);

private:
    void send() override;
    void answered(CloudError error);
    void logIn();
};

}  // namespace quimbly::account
