#pragma once

#include "account/forms/field.h"

namespace quimbly::account {

/// The overlay in which one text of the profile is typed.
class ValueEditor {
public:
    ValueEditor(Context& app, const Lifetime& visit, Group parent);

    /// `committed` gets the new value, unless that is blank.
    void open(const Field& field, const std::string& value, std::function<void(std::string)> committed);
    /// Does nothing while the editor is closed.
    void commit();

private:
    Context& app_;
    Group parent_;
    Group overlay_;
    ParkedField input_;
    std::optional<Field> field_;
    std::optional<std::string> typed_;
    std::function<void(std::string)> committed_;
};

}  // namespace quimbly::account
