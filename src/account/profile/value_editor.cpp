/*
 * Shows one text field on a card over the parent group and passes on what was typed. Each edit
 * stores the field's text in typed_, and a press on the cover or the field's own submit ends in
 * commit(), which closes the field, removes the overlay and calls committed_.
 */
#include "account/profile/value_editor.h"

#include "account/forms/look.h"
#include "account/profile/choosers.h"

namespace quimbly::account {

ValueEditor::ValueEditor(Context& app, const Lifetime& visit, Group parent)
    : app_(app),
      parent_(std::move(parent)),
      input_(app, visit,
             {.edited = [this](const std::string&) { typed_ = field_->take(input_); },
              .submitted = [this] { commit(); }}) {}

void ValueEditor::open(const Field& field, const std::string& value,
                       std::function<void(std::string)> committed) {
    const Dim& dim = app_.dim;
    const double v = profileUnit(dim), height = 2 * dim.yB / 26;
    const Box box = centredBox(dim, Dim::baseHeight + 1.5 * v + height / 2, height);
    field_ = field;
    committed_ = std::move(committed);

    app_.playButtonSound();
    overlay_ = addCover(parent_, dim, [this](Point) { commit(); });
    addCard(overlay_, dim, Dim::baseHeight, box.bottom + 0.8 * v);
    addLabel(overlay_, dim, app_.tr(field.label), Dim::baseHeight + v);
    addBox(overlay_, box);
    input_.open(box, field.style(TextField::ReturnKey::Done), value);
}

void ValueEditor::commit() {
    input_.close();
    overlay_.remove();
    // The exchange empties typed_, so a second commit() passes nothing on; text of spaces alone is
    // dropped too.
    const auto value = std::exchange(typed_, std::nullopt);
    if (value && value->find_first_not_of(' ') != std::string::npos) committed_(*value);
}

}  // namespace quimbly::account
