/*
 * Shows a form's fields as boxes on the page but has them typed in a shared editor near the top. A
 * press on a box goes to openField, which asks beginEditing to build the cover, card and captions,
 * and then opens the native field in the box returned. The cover lies over the page, so moving
 * between fields or leaving the editor goes through its press handler.
 */
#include "account/forms/editor_form.h"

#include "core/widgets/bottom_bar.h"

namespace quimbly::account {

// Both long forms go by the registration's key, and so share its tips.
EditorForm::EditorForm(Context& app, Group view, const Phrase& title, double editorLine,
                       std::string_view backScene)
    : Form(app, std::move(view), scene::veskreg, title), editorLine_(editorLine) {
    const auto act = [this] {
        raiseVeil();
        send();
    };
    BottomBar(app_, view_,
              {{"images/back.png", [this, backScene] { goBackTo(backScene); }}, {"images/iconreg.png", act}});
}

void EditorForm::addEditedField(const Field& field, double line, double height) {
    // Read before addField appends the entry, so it is the index of the field about to be added.
    const size_t n = fieldCount();
    view_.addHitArea(addField(field, line * u_, height * u_)).onPressBegan([this, n](Point) {
        openField(n);
    });
}

Box EditorForm::beginEditing(size_t n, Box) {
    const double line = editorLine_ * u_;
    const bool hasPrevious = n > 0, hasNext = n + 1 < fieldCount();
    fieldEditor_ = addCover(view_, dim_, [=, this](Point press) {
        // The captions stand 5 units below the label's line, and the band from 2.5 to 6 units
        // around them counts as theirs. A press elsewhere, or on the side of a missing neighbour,
        // closes the editor.
        const bool onCaptions = press.y > line + 2.5 * u_ && press.y < line + 6 * u_;
        if (onCaptions && hasPrevious && press.x < dim_.xB / 2) return openField(n - 1);
        if (onCaptions && hasNext && press.x > dim_.xB / 2) return openField(n + 1);
        closeField();
    });

    addCard(fieldEditor_, dim_, line - 1.2 * u_, line + 6.2 * u_);
    addLabel(fieldEditor_, dim_, app_.tr(field(n).label), line);
    const Box box = centredBox(dim_, line + 2 * u_, 2 * u_);
    addBox(fieldEditor_, box);
    const auto addCaption = [&](const Phrase& words, double x, Align align) {
        fieldEditor_.addText(app_.tr(words), {x, line + 5 * u_},
                             {.size = dim_.xB / 18, .colour = kGreen, .font = Font::Medium, .align = align});
    };
    if (hasPrevious) addCaption(text::tLPrevious, box.left, Align::Left);
    if (hasNext) addCaption(text::tLNext, box.right, Align::Right);
    return box;
}

}  // namespace quimbly::account
