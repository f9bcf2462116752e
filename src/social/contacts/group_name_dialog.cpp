/*
 * Asks for a group name on a veil over the screen and turns a confirmed name into a request in the
 * shared group state, then moves to the home screen. open() builds the veil and the field.
 * cancel() takes both down again, while confirm() keeps the dialog up if the name is empty or the
 * last request is still unanswered.
 */
#include "social/contacts/group_name_dialog.h"

#include "social/contacts/contact_list.h"

namespace quimbly::social {

// Submitting the text only drops the field's focus; the group is requested by the OK button alone.
GroupNameDialog::GroupNameDialog(Context& app, Group parent, const Lifetime& visit)
    : app_(app),
      parent_(std::move(parent)),
      field_(app, visit, {.submitted = [this] { field_.dropFocus(); }}) {}

void GroupNameDialog::open() {
    const double width = app_.dim.xB;
    const Box box = Box::around({width / 2, 150}, {width - 80, ContactList::fieldHeight(app_.state)});

    veil_ = parent_.addGroup();
    veil_.swallowInput();
    veil_.addRect(app_.dim.screen(), {.fill = kWhite, .alpha = 0.95});
    veil_.addText(app_.tr(text::tLTGTitle), {width / 2, 90},
                  {.size = width / 14, .colour = kPurple, .fit = 0.9 * width});
    veil_.addRect(Box::around(box.centre(), {0.85 * width, box.height() + 6}),
                  {.fill = Colour::grey(0.92), .cornerRadius = 5});
    // On a width of 320 the buttons span 24 to 152 and 168 to 296, which leaves a gap of 16
    // between them.
    addButton(text::tBCancel, {0.275 * width, 220}, [this] { cancel(); });
    addButton(text::tBOk, {0.725 * width, 220}, [this] { confirm(); });
    field_.open(box, {.placeholder = app_.tr(text::tVTGPlaceholder)});
}

void GroupNameDialog::addButton(const Phrase& caption, Point centre, Callback action) {
    const double width = app_.dim.xB;
    veil_
        .addRect(Box::around(centre, {0.4 * width, ContactList::kRowHeight}),
                 {.fill = kPurple, .cornerRadius = 5})
        .onPressBegan([action = std::move(action)](Point) { action(); });
    veil_.addText(app_.tr(caption), centre, {.size = width / 18, .colour = kWhite, .fit = 0.36 * width});
}

void GroupNameDialog::confirm() {
    const std::string name = field_.text();
    // An empty field shows its placeholder, so the complaint is put there and the dialog stays
    // open.
    if (name.empty()) return field_.setPlaceholder(app_.tr(text::tVTGNoNamePH));

    app_.playButtonSound();
    GroupState& groups = app_.state.groups;
    // There is room for one request, and the cloud has yet to answer the last.
    if (!groups.tgDoneCreating) return app_.alerts.tellError();
    // An answer that came while this screen showed would be overwritten by the next.
    app_.recentLists.fileCreatedGroup();

    groups.tgnamevalue = name;
    groups.tgCreateNew = true;
    groups.tgDoneCreating = false;
    app_.gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
}

void GroupNameDialog::cancel() {
    app_.playButtonSound();
    // The field was not added to the veil, so removing the veil does not close it.
    field_.close();
    veil_.remove();
}

}  // namespace quimbly::social
