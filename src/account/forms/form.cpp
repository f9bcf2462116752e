/*
 * Keeps the values of a form and moves one native field between them. Opening a field closes the
 * one before it, blanks its drawn value and lets the derived form decide where typing happens.
 * Typing updates the stored value at once, so closing merely has to redraw it. The return key
 * leads on to the next field until the last one closes.
 */
#include "account/forms/form.h"

namespace quimbly::account {

Form::Form(Context& app, Group view, std::string_view key, const Phrase& title)
    : Screen(app, std::move(view), key),
      input_(
          app, visit_,
          {.edited = [this](const std::string&) { entries_[editing_].value = field(editing_).take(input_); },
           .submitted = [this] { submitted(); }}) {
    // Added before the boxes and buttons, which therefore win the presses that fall on them; the
    // rest of the screen closes the open field.
    const Rect tapCatcher = view_.addHitArea(dim_.screen());
    tapCatcher.onPressBegan([this](Point) { closeField(); });
    view_.addRect({0, 0, dim_.xB, 1.8 * u_}, {.fill = kGreen});
    view_.addText(capitals(app_.tr(title)), {dim_.xB / 2, 0.9 * u_},
                  {.size = dim_.xB / 22, .colour = kWhite, .font = Font::Medium, .fit = 0.95 * dim_.xB});
}

Box Form::addField(const Field& field, double y, double height) {
    const Box box = centredBox(dim_, y, height);
    addLabel(view_, dim_, app_.tr(field.label), box.top - 0.8 * u_);
    addBox(view_, box);
    entries_.push_back({field, box, "", view_.addGroup(box.centre())});
    return box;
}

void Form::setValue(size_t n, std::string value) {
    entries_.at(n).value = std::move(value);
    show(entries_[n]);
}

void Form::openField(size_t n) {
    // Must come before editing_ changes, because closeField redraws the entry that editing_ still
    // points to.
    closeField();
    editing_ = n;
    app_.playButtonSound();
    const Entry& entry = entries_.at(n);
    // The native field has no background, and would be unreadable over the old text.
    entry.shown.clear();
    const auto returnKey = n + 1 < entries_.size() ? TextField::ReturnKey::Next : TextField::ReturnKey::Done;
    input_.open(beginEditing(n, entry.box), entry.field.style(returnKey), entry.value);
}

void Form::closeField() {
    if (!input_.isOpen()) return;
    input_.close();
    fieldEditor_.remove();
    show(entries_[editing_]);
}

void Form::goBackTo(std::string_view name) {
    closeField();
    app_.gotoScene(name, Effect::SlideRight, 200ms);
}

void Form::raiseVeil() {
    // Removes a veil that is already up, since busyVeil_ can hold one group and a lost one could
    // no longer be lowered.
    lowerVeil();
    busyVeil_ = addCover(view_, dim_);
}

void Form::refuse(const Phrase& title, const Phrase& message) {
    app_.alerts.tell(title, message, visit_.guard([this] { lowerVeil(); }));
}

void Form::show(const Entry& entry) const {
    const Size room{entry.box.width() - 16, entry.box.height() - 4};
    TextStyle style = valueStyle(dim_);
    // Boxes more than 3 units high hold several lines, so their text wraps at the inner width
    // before it is shrunk to fit.
    if (entry.box.height() > 3 * u_) style.wrap = room.width;
    entry.shown.clear();
    entry.shown.addText(entry.field.displayed(entry.value), {}, style).shrinkToFit(room);
}

void Form::submitted() {
    editing_ + 1 < entries_.size() ? openField(editing_ + 1) : closeField();
}

}  // namespace quimbly::account
