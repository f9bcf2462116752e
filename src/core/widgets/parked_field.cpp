/*
 * Keeps one native field and moves it between an opened box and a 1 by 1 spot in the corner, while
 * open_ decides whether its events reach the handlers.
 */
#include "core/widgets/parked_field.h"

namespace quimbly {

ParkedField::ParkedField(Context& app, const Lifetime& visit, Handlers handlers)
    : dim_(app.dim), field_(app.device.keyboard.newTextField()) {
    field_->onEvent(visit.guard([this, handlers = std::move(handlers)](TextField::Event event) {
        if (!open_) return;
        if (event == TextField::Event::Editing && handlers.edited) handlers.edited(text());
        if (event == TextField::Event::Submitted && handlers.submitted) handlers.submitted();
        if (event == TextField::Event::Ended && handlers.ended) handlers.ended();
    }));
    close();
}

void ParkedField::open(Box box, TextField::Style style, const std::string& text) {
    open_ = true;
    style_ = std::move(style);
    // Replaces whatever size the caller's style had: an xB of 320 gives 16.
    style_.fontSize = dim_.xB / 20;
    field_->setStyle(style_);
    field_->setText(text);
    field_->place(box);
    field_->focus();
}

void ParkedField::close() {
    // Cleared first, because dropFocus raises Ended before it returns and the listener would
    // otherwise pass that on to handlers.ended.
    open_ = false;
    field_->dropFocus();
    field_->setText({});
    setPlaceholder({});
    field_->place(Box::around({1, dim_.yB - 1}, square(1)));
}

void ParkedField::setPlaceholder(std::string placeholder) {
    style_.placeholder = std::move(placeholder);
    field_->setStyle(style_);
}

}  // namespace quimbly
