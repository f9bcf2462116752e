#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/util/geometry.h"

namespace quimbly {

/// A native single-line field without background, above everything that the engine draws.
class TextField {
public:
    enum class Event {
        Began,      ///< it got the focus
        Editing,    ///< the user changed the text
        Submitted,  ///< the return key
        Ended,      ///< `dropFocus`, or another field took the focus; not an alert or another window
    };
    enum class InputType { Default, Email };
    enum class ReturnKey { Done, Next };

    struct Style {
        std::string placeholder;
        double fontSize = 16;
        bool secure = false;
        InputType inputType = InputType::Default;
        ReturnKey returnKey = ReturnKey::Done;
    };

    /// Raises no event.
    virtual ~TextField() = default;

    /// A field of 1 by 1 can be neither seen nor pressed.
    virtual void place(Box box) = 0;
    virtual void setStyle(const Style& style) = 0;
    /// Raises no event.
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;

    /// These two raise their event before they return, and do nothing when there is nothing to change.
    virtual void focus() = 0;
    virtual void dropFocus() = 0;

    virtual void onEvent(std::function<void(Event)> listener) = 0;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual std::unique_ptr<TextField> newTextField() = 0;
};

}  // namespace quimbly
