#pragma once

#include "core/widgets/parked_field.h"

namespace quimbly::social {

/// A text field across the top of a list, between a go and a close button. Neither they nor the return key
/// act while a fetch is running.
class SearchField {
public:
    struct Layout {
        /// The white strip at the top of the screen, and the field in its middle.
        double stripHeight;
        double fieldHeight;
        /// How much of each end belongs to its button, whose picture is half as wide.
        double buttonWidth;
    };
    struct Handlers {
        /// Go, the return key or the end of editing, with a text. The field has dropped the keyboard, but
        /// stays open.
        std::function<void(const std::string& query)> search;
        /// The same without a text, or the close button. The field has closed.
        Callback dismissed;
        /// Follows `dismissed` when a press caused it. May be empty.
        Callback dismissedByButton;
    };

    /// The decorations go on top of `parent` whenever the field opens. The handlers end with `visit`.
    SearchField(Context& app, Group parent, const Lifetime& visit, Layout layout, Handlers handlers);

    /// Empty, and with the keyboard.
    void open();
    /// Calls no handler.
    void close();
    bool isOpen() const { return field_.isOpen(); }

private:
    void addButton(const char* picture, Box box, void (SearchField::*action)());
    void finishEditing();
    void dismiss();
    bool busy() const { return app_.state.progress.resultexec; }

    Context& app_;
    Group parent_;
    Layout layout_;
    Handlers handlers_;
    ParkedField field_;
    Group decorations_;
    bool finishing_ = false;
};

/// The row of a list that stands for the field while that is closed.
void drawSearchRow(const Group& view, Size row, std::string_view label);

}  // namespace quimbly::social
