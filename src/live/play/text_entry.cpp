/*
 * Runs the text menu: building the menu draws a white box and opens the field over it, each edit
 * is held to the length limit, and submitting or ending the edit closes the menus and passes the
 * text to Letters. A press on the veil closes the menus too, but only while the field is open.
 */
#include "live/play/text_entry.h"

namespace quimbly::live {

TextEntry::TextEntry(Vesk& vesk, Menus& menus, Letters& letters)
    : vesk_(vesk),
      menus_(menus),
      letters_(letters),
      field_(vesk.app, vesk.visit,
             {.edited = [this](const std::string& text) { edited(text); },
              .submitted = [this] { submit(); },
              .ended = [this] { submit(); }}) {
    menus.plugIn(Tool::Text, {.indicator = Indicator::Text,
                              .build = [this](const Group& contents) { showField(contents); },
                              .clear = [this] { field_.close(); }});
    menus.veilPressed.listen(vesk.visit, [this] {
        if (field_.isOpen()) menus_.closeMenus();
    });
}

void TextEntry::showField(const Group& contents) {
    const Box box = Box::around({vesk_.dim.xB / 2, 2 * kBarsHeight},
                                {0.8 * vesk_.dim.xB, vesk_.app.state.ios ? 50.0 : 60.0});
    // The field has no look of its own.
    contents.addRect({box.left - 10, box.top, box.right + 10, box.bottom},
                     {.fill = kWhite, .outline = {kGreen, 1}, .cornerRadius = 10});
    // Otherwise a first edit that is too long would bring back text from the previous opening.
    msgValue_.clear();
    field_.open(box);
}

void TextEntry::edited(const std::string& text) {
    // The size is in bytes, so an accented letter in UTF-8 uses up more than one.
    if (text.size() > Letters::maxInputLen) return field_.setText(msgValue_);
    msgValue_ = text;
}

void TextEntry::submit() {
    // The text is taken first, because closing the menus can close the field through the `clear`
    // callback.
    const std::string text = field_.text();
    menus_.closeMenus();
    if (!text.empty()) letters_.say(text);
}

}  // namespace quimbly::live
