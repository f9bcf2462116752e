/*
 * Lets values be typed right in their boxes, so there is no editor to build, and gives short forms
 * their buttons. A button is a picture with an invisible band over it that does the work.
 */
#include "account/forms/inline_form.h"

#include "core/widgets/bottom_bar.h"

namespace quimbly::account {

void InlineForm::addInlineField(const Field& field, double y) {
    const size_t n = fieldCount();
    addField(field, y, 2 * u_);
    view_.addHitArea(centredBox(dim_, y, u_)).onPressBegan([this, n](Point) { openField(n); });
}

void InlineForm::addButton(const File& icon, double y, Callback action) {
    const Box box = centredBox(dim_, y, Dim::baseHeight);
    view_.addRect(box, {.fill = kGreen, .cornerRadius = 12});
    view_.addImage(icon, box.centre(), square(0.7 * Dim::baseHeight));
    addBand(y, std::move(action));
}

void InlineForm::addBand(double y, Callback action) {
    view_.addHitArea(centredBox(dim_, y, Dim::baseHeight))
        .onPressBegan([this, action = std::move(action)](Point) {
            app_.playButtonSound();
            // Puts the native field away first, so that it does not stay open under a veil or
            // alert that the action brings up.
            closeField();
            action();
        });
}

void InlineForm::addBackBar() {
    BottomBar(app_, view_, {{"images/back.png", [this] { goBackTo(scene::vesklogreg); }}});
}

}  // namespace quimbly::account
