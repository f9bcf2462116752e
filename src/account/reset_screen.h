#pragma once

#include "account/forms/inline_form.h"

namespace quimbly::account {

/// Has the cloud mail the user a way to choose a new password.
class ResetScreen : public InlineForm {
public:
    ResetScreen(Context& app, Group view);

private:
    void requestReset();
    void answered(CloudError error);
};

}  // namespace quimbly::account
