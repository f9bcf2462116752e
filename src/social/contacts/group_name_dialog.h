#pragma once

#include "core/widgets/parked_field.h"

namespace quimbly::social {

/// Covers the screen to ask for the name of a new group, and hands its creation to the home screen.
class GroupNameDialog {
public:
    GroupNameDialog(Context& app, Group parent, const Lifetime& visit);

    void open();

private:
    void addButton(const Phrase& caption, Point centre, Callback action);
    void confirm();
    void cancel();

    Context& app_;
    Group parent_;
    ParkedField field_;
    Group veil_;
};

}  // namespace quimbly::social
