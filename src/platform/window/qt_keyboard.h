#pragma once

#include <vector>

#include "engine/device/keyboard.h"

namespace quimbly {

class PhoneWindow;

/// Text fields as line edits on the window. Which of them has the focus is decided here and not by Qt,
/// whose own focus also moves for alerts and other windows.
class QtKeyboard final : public Keyboard {
public:
    explicit QtKeyboard(PhoneWindow& window) : window_(window) {}

    std::unique_ptr<TextField> newTextField() override;

    /// While the keys are lent to an alert, a field that has the focus keeps it but gets none of them.
    void setLent(bool lent);

private:
    class Field;

    void moveFocus(Field* field);
    void tabFrom(const Field& field, bool forwards);
    void routeKeys();

    PhoneWindow& window_;
    std::vector<Field*> fields_;
    Field* focused_ = nullptr;
    bool lent_ = false;
};

}  // namespace quimbly
