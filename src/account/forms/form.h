#pragma once

#include "account/forms/field.h"
#include "account/forms/look.h"
#include "core/screen.h"

namespace quimbly::account {

/// A screen with a title and a column of boxes, whose values are typed through its one native field. Fields
/// are counted from 0, in the order in which they are added.
class Form : public Screen {
protected:
    Form(Context& app, Group view, std::string_view key, const Phrase& title);

    /// Puts a labelled box on the centre line `y`, and returns its place.
    Box addField(const Field& field, double y, double height);
    const std::string& value(size_t n) const { return entries_.at(n).value; }
    void setValue(size_t n, std::string value);
    const Field& field(size_t n) const { return entries_.at(n).field; }
    size_t fieldCount() const { return entries_.size(); }

    void openField(size_t n);
    void closeField();
    void goBackTo(std::string_view name);

    /// While the veil is up the form takes no input.
    void raiseVeil();
    void lowerVeil() { busyVeil_.remove(); }
    /// Says why the action failed, and lowers the veil when the alert closes.
    void refuse(const Phrase& title, const Phrase& message);

    /// The unit of the layout.
    const double u_ = (dim_.yB - Dim::baseHeight) / 26;
    /// Whatever is drawn for the field being edited; emptied when it closes.
    Group fieldEditor_;

private:
    struct Entry {
        Field field;
        Box box;
        std::string value;
        Group shown;
    };

    /// Returns where field `n`, whose own box is `box`, is to be edited.
    virtual Box beginEditing(size_t n, Box box) = 0;
    void show(const Entry& entry) const;
    void submitted();

    std::vector<Entry> entries_;
    size_t editing_ = 0;
    ParkedField input_;
    Group busyVeil_;
};

}  // namespace quimbly::account
