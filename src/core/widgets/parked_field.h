#pragma once

#include "core/context.h"

namespace quimbly {

/// A screen's native text field, which lies unseen in the lower left corner until it is opened over a box.
class ParkedField {
public:
    struct Handlers {
        /// The user changed the text.
        std::function<void(const std::string&)> edited;
        /// The return key.
        Callback submitted;
        /// The field lost the keyboard while it was open, other than by `close`.
        Callback ended;
    };

    /// The handlers, any of which may be empty, are dropped with `visit`.
    ParkedField(Context& app, const Lifetime& visit, Handlers handlers);

    /// Also takes the keyboard. The type size is the app's own.
    void open(Box box, TextField::Style style = {}, const std::string& text = {});
    /// Drops the keyboard, empties the field and parks it, without calling any handler.
    void close();
    bool isOpen() const { return open_; }

    void dropFocus() { field_->dropFocus(); }
    std::string text() const { return field_->text(); }
    void setText(const std::string& text) { field_->setText(text); }
    void setPlaceholder(std::string placeholder);

private:
    const Dim& dim_;
    std::unique_ptr<TextField> field_;
    TextField::Style style_;
    bool open_ = false;
};

}  // namespace quimbly
