#pragma once

#include "account/forms/editor_form.h"

namespace quimbly::account {

/// Reports another user for the abuse that was chosen on the profile screen.
class ReportScreen : public EditorForm {
public:
    ReportScreen(Context& app, Group view);

private:
    void send() override;
    void createReport();
    void answered(CloudError error);
};

}  // namespace quimbly::account
