/*
 * Picks the first tip of a module that is not yet noted as shown, notes it and draws it over the
 * screen. `offer` starts this, and a press on the Next cell calls `helpToShow` again for the tip
 * after it. A dismissal merely raises `helpForceRemove_`; the marker's beat then takes the overlay
 * away through `remove`, which also lowers the flag for the next tip.
 */
#include "core/help.h"

#include "core/context.h"
#include "core/widgets/pulse.h"

namespace quimbly {
namespace {

constexpr Phrase kTitle{"You should know...", "Je moet weten...", "Usted debe saber…"};
constexpr Phrase kClose{"Ok", "Ok", "Ok"};
constexpr Phrase kNext{"Next", "Volgende", "Siguiente"};

constexpr Colour kBorder = Colour::grey(0.7);
constexpr Colour kGrey = Colour::grey(0.4);
constexpr Millis kFade = 250ms;

}  // namespace

void Help::offer(std::string_view screen) {
    // The flag goes by `screen` but the tips by `currentscene`. `at` throws for a key without a
    // flag, such as veskactivetmr, which does have a tip.
    if (bool& asks = state.at(screen)) asks = helpToShow(app_.state.currentscene);
}

bool Help::helpToShow(const std::string& module) {
    std::vector<int> shown = app_.loadsave.loadShownTips(module);
    std::vector<HelpItem> unseen = helpTips(app_.dim.xB, app_.dim.yB);
    std::erase_if(unseen, [&](const HelpItem& tip) {
        return tip.module != module || std::ranges::count(shown, tip.id);
    });
    if (unseen.empty()) return false;

    // Noted before it is drawn, so a tip that is closed early does not come back. If 1 has been
    // seen of veskopen's 1, 2 and 5, tip 2 is drawn, with Next because 5 is left.
    shown.push_back(unseen.front().id);
    app_.loadsave.saveShownTips(module, shown);
    draw(unseen.front(), unseen.size() > 1);
    return true;
}

void Help::draw(const HelpItem& tip, bool offersNext) {
    const Dim& dim = app_.dim;
    const double h = dim.yB - 2.5 * Dim::menuHeight;
    const Box box{20, Dim::menuHeight, dim.xB - 20, Dim::menuHeight + h};
    const Point centre = box.centre();
    // The body takes the middle 10/14 of the box and leaves h / 7 above it for the title and below
    // it for the buttons: with h = 280 it is 200 high, between strips of 40.
    const Box body{40, centre.y - h * 5 / 14, dim.xB - 40, centre.y + h * 5 / 14};
    const Box nextCell{centre.x, body.bottom, box.right, box.bottom};

    remove();
    overlay_ = app_.engine.overlay.addGroup();
    overlay_.addRect(dim.screen(), {.fill = kWhite, .alpha = 0.8}).swallowInput();
    drawMarker(tip);

    const Group frame = overlay_.addGroup();
    const Rect card = frame.addRect(box, {.fill = kWhite, .alpha = 0.9, .outline = {kBorder, 1}});
    for (const double y : {body.top, body.bottom}) {
        frame.addRect(Box::around({centre.x, y}, {box.width(), 1}), {.fill = kBorder});
    }
    const double small = dim.xB / 20;
    const double buttonsY = centre.y + h * 6 / 14;
    frame.addText(app_.tr(kTitle), {body.left, centre.y - h * 6 / 14},
                  {.size = small, .colour = kGrey, .align = Align::Left});
    frame.addText(app_.tr(kClose), {offersNext ? centre.x - box.width() / 4 : centre.x, buttonsY},
                  {.size = small, .colour = kGrey});
    if (offersNext) {
        frame.addRect({centre.x - 0.5, body.bottom, centre.x + 0.5, box.bottom}, {.fill = kBorder});
        frame.addText(app_.tr(kNext), {nextCell.centre().x, buttonsY}, {.size = small, .colour = kGreen});
    }
    // With h = 280 the picture is 40 high and centred 80 below the top of the box. The words begin
    // at 120: the strip of 40 plus this offset of 80.
    const double offset = tip.hasPic() ? 2 * h / 7 : 20;
    if (tip.hasPic()) {
        frame.addImage("images/help/" + std::string(tip.picName), {centre.x, box.top + offset},
                       {tip.picWHRatio * h / 7, h / 7});
    }
    frame.setAlpha(0);
    frame.animate({.time = kFade, .alpha = 1});

    const Text words =
        overlay_.addText(app_.tr(tip.text), {},
                         {.size = dim.xB / 18, .colour = kGreen, .align = Align::Left, .wrap = body.width()});
    words.shrinkToFit({box.width(), body.height() - offset});
    // The height is taken after shrinking; taken earlier, it would push shortened words too far
    // down.
    words.setPosition({body.left, body.top + offset + words.size().height / 2});
    words.setAlpha(0);
    words.animate({.time = kFade, .delay = kFade, .alpha = 1});

    card.onPressBegan([this, offersNext, nextCell, module = std::string(tip.module)](Point press) {
        app_.playButtonSound();
        // Read before `remove`, which clears it. A press on Next while a dismissal is pending
        // closes the tip without bringing another.
        const bool leaving = helpForceRemove_;
        remove();
        if (offersNext && !leaving && nextCell.contains(press)) helpToShow(module);
    });
}

void Help::drawMarker(const HelpItem& tip) {
    // A tip without a marker still has one, unseen, because its beat is when a dismissal takes effect.
    const Circle marker =
        overlay_.addCircle({tip.x, tip.y}, Dim::menuHeight / 3, {.fill = kPurple, .alpha = 0.8});
    marker.setVisible(tip.x != 0 || tip.y != 0);
    pulse(marker, {.alpha = 0.4, .scale = 0.2}, [this] {
        if (helpForceRemove_) remove();
        return true;
    });
}

void Help::remove() {
    overlay_.remove();
    helpForceRemove_ = false;
}

}  // namespace quimbly
