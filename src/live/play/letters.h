#pragma once

#include "live/menus/menus.h"
#include "live/play/flying_items.h"
#include "live/play/letter_bar.h"

namespace quimbly::live {

/// Texts that fly out character by character in a spiral, and the two bars that spell them out.
class Letters {
public:
    Letters(Vesk& vesk, Menus& menus, FlyingItems& flying);

    /// The longest text, in bytes.
    static constexpr size_t maxInputLen = 50;

    /// Shows a text of the user's and sends it.
    void say(const std::string& text);
    void showPartnerText(const Element& element);
    void showLetterIcon(const Element& element);
    void clearPartnerBar() { partner_.bar.clearLetterBar(); }

private:
    struct Side {
        TextStyle style;
        LetterBar bar;
    };

    void newLetterString(const std::string& text, Side& side);
    void newLetter(const std::string& character, Side& side);
    void type(const DisplayObject& letter, Point velocity, const std::string& character, Side& side);

    Vesk& vesk_;
    FlyingItems& flying_;
    Side own_, partner_;
    /// The direction last used, which both sides share: this many steps on from straight left.
    int ltrIndex_ = 0;
};

}  // namespace quimbly::live
