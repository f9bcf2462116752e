#pragma once

#include "account/forms/form.h"

namespace quimbly::account {

/// A short form, whose values are typed in their own boxes and whose action is a big button.
class InlineForm : public Form {
protected:
    using Form::Form;

    void addInlineField(const Field& field, double y);
    void addButton(const File& icon, double y, Callback action);
    /// Makes a band as high as a button act; of two that overlap, the later one wins.
    void addBand(double y, Callback action);
    /// The bar that leads back to the sign-in choice.
    void addBackBar();

private:
    Box beginEditing(size_t, Box box) override { return box; }
};

}  // namespace quimbly::account
