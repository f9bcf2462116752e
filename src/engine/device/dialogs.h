#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quimbly {

struct Alert {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

/// Receives the number of the button that was pressed, counted from 1.
using AlertHandler = std::function<void(int button)>;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// Returns at once. Alerts queue, outlive the screen that raised them, and close by a button only.
    /// `answered` may be empty.
    virtual void show(Alert alert, AlertHandler answered) = 0;
};

}  // namespace quimbly
