#pragma once

#include "live/vesk.h"

namespace quimbly::live {

/// The bottom bar in its four quarters: undo, the own avatar, the partner's avatar, and the leave button.
class Bar {
public:
    explicit Bar(Vesk& vesk);

    Signal<> undoPressed;
    Signal<> leavePressed;

    /// `number` runs from 1 to 4.
    static Box quarter(const Dim& dim, int number);

    void showEraser(bool shown) const { eraser_.setVisible(shown); }
    /// Gives the right half the partner's colour.
    void showConnected() const { partnerHalf_.setFill(kPurple); }
    /// Swaps the partner's avatar for a picture of the tool that they are in, or back.
    void processIndicator(const Element& element) const;

private:
    void addPartner();

    Vesk& vesk_;
    Group view_;
    Rect partnerHalf_;
    Image eraser_;
    Group partnerAvatar_;
    std::map<Indicator, Image> indicators_;
};

}  // namespace quimbly::live
