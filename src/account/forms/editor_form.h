#pragma once

#include "account/forms/form.h"

namespace quimbly::account {

/// A long form, whose values are typed one after the other in an editor that stays clear of the keyboard,
/// and whose action is the right half of the bottom bar.
class EditorForm : public Form {
protected:
    /// `editorLine` is the line of the editor's label, in layout units.
    EditorForm(Context& app, Group view, const Phrase& title, double editorLine, std::string_view backScene);

    /// The centre line and the height are in layout units.
    void addEditedField(const Field& field, double line, double height = 2);

private:
    /// Runs with the veil up.
    virtual void send() = 0;
    Box beginEditing(size_t n, Box box) override;

    double editorLine_;
};

}  // namespace quimbly::account
