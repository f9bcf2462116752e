/*
 * Puts a text field with a go and a close button over its parent and turns the end of an edit into
 * a search or a dismissal. Go, the return key and the end of editing share `finishEditing`, which
 * chooses by whether there is text; the close button goes straight to `dismiss`. The decorations
 * are built afresh at each opening and removed at each closing.
 */
#include "social/widgets/search_field.h"

#include "core/names.h"

namespace quimbly::social {

SearchField::SearchField(Context& app, Group parent, const Lifetime& visit, Layout layout, Handlers handlers)
    : app_(app),
      parent_(std::move(parent)),
      layout_(layout),
      handlers_(std::move(handlers)),
      field_(app, visit, {.submitted = [this] { finishEditing(); }, .ended = [this] { finishEditing(); }}) {}

void SearchField::open() {
    // Removes the decorations of an earlier opening before their handle is overwritten below.
    close();
    const double width = app_.dim.xB;
    const Box strip{0, 0, width, layout_.stripHeight};
    decorations_ = parent_.addGroup();
    decorations_.swallowInput();
    decorations_.addRect(strip, {.fill = kWhite});
    decorations_.addRect(Box::around(strip.centre(), {0.97 * width, layout_.fieldHeight}),
                         {.fill = Colour::grey(0.92), .cornerRadius = 5});
    addButton("images/searchgo.png", {0, 0, layout_.buttonWidth, strip.bottom}, &SearchField::finishEditing);
    addButton("images/searchclose.png", {width - layout_.buttonWidth, 0, width, strip.bottom},
              &SearchField::dismiss);
    // With a width of 320 and buttons of 40 the field is 240 wide, from 40 to 280, so it ends
    // where the hit areas begin.
    field_.open(Box::around(strip.centre(), {width - 2 * layout_.buttonWidth, layout_.fieldHeight}),
                {.placeholder = app_.tr(text::tLSearch)});
}

void SearchField::close() {
    field_.close();
    decorations_.remove();
}

void SearchField::addButton(const char* picture, Box box, void (SearchField::*action)()) {
    decorations_.addImage(picture, box.centre(), square(box.width() / 2));
    decorations_.addHitArea(box).onPressBegan([this, action](Point) {
        if (busy()) return;
        app_.playButtonSound();
        (this->*action)();
        // After a search the field normally still stands, so this follows only an action that
        // closed it.
        if (!isOpen() && handlers_.dismissedByButton) handlers_.dismissedByButton();
    });
}

void SearchField::finishEditing() {
    if (busy() || finishing_) return;
    // Dropping the keyboard reports the end of editing, which leads back here.
    finishing_ = true;
    field_.dropFocus();
    finishing_ = false;

    const std::string query = field_.text();
    query.empty() ? dismiss() : handlers_.search(query);
}

void SearchField::dismiss() {
    close();
    handlers_.dismissed();
}

void drawSearchRow(const Group& view, Size row, std::string_view label) {
    const Point centre{row.width / 2, row.height / 2};
    view.addImage("images/searchbar.png", centre, {row.width, 45});
    view.addText(cutAfterCharacters(label, 35), centre,
                 {.size = row.width / 20, .colour = Colour::grey(0.5), .fit = row.width - 80});
}

}  // namespace quimbly::social
