#pragma once

#include <deque>
#include <numeric>

#include "live/vesk.h"

namespace quimbly::live {

/// Spells out the last characters that one side has typed, over the top of its half of the bottom bar.
class LetterBar {
public:
    LetterBar(const Vesk& vesk, double centreX, Colour colour)
        : view_(vesk.layers.bar.addGroup({centreX, vesk.dim.mY + kHeight / 2})),
          width_(vesk.dim.xB / 2),
          style_{.size = vesk.dim.xB / 28, .colour = colour, .fit = width_} {}

    void lbAdd(std::string character) {
        lbText_.push_back(std::move(character));
        if (lbText_.size() > lbMaxL) lbText_.pop_front();
        view_.clear();
        view_.addRect(Box::around({}, {width_, kHeight}), {.fill = kWhite, .alpha = 0.9});
        view_.addText(std::accumulate(lbText_.begin(), lbText_.end(), std::string()), {}, style_);
    }

    void clearLetterBar() {
        lbText_.clear();
        view_.clear();
    }

private:
    static constexpr double kHeight = Dim::menuHeight / 3;
    static constexpr size_t lbMaxL = 25;

    Group view_;
    double width_;
    TextStyle style_;
    std::deque<std::string> lbText_;
};

}  // namespace quimbly::live
