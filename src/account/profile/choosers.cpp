/*
 * Draws the overlays for gender, consent and age, and maps those settings to their pictures and
 * texts. Each overlay starts from open, which lays a cover and a caption over the parent. The
 * picture choosers close and then report one choice, whereas the age slider reports while the
 * finger moves and closes when it lifts. Nothing is stored here: the callbacks carry the choices
 * to the caller.
 */
#include "account/profile/choosers.h"

#include "account/forms/look.h"

namespace quimbly::account {
namespace {

// The position is the age code, so inserting or reordering entries would change the meaning of
// codes already stored.
constexpr std::array<std::string_view, 14> ageRanges{"?",       "13 - 17", "18 - 23", "24 - 29", "30 - 34",
                                                     "35 - 39", "40 - 44", "45 - 49", "50 - 54", "55 - 59",
                                                     "60 - 64", "65 - 69", "70 - 74", "75+"};

bool isAgeCode(int code) {
    return code >= 0 && code < std::ssize(ageRanges);
}

}  // namespace

File pictureOf(Gender gender) {
    return "images/gender" + toCode(gender) + ".png";
}

File pictureOf(Consent consent) {
    return consent == Consent::Yes ? "images/iconston.png" : "images/iconstoff.png";
}

std::string_view ageRange(int code) {
    return ageRanges[isAgeCode(code) ? code : 0];
}

void Choosers::chooseGender(std::function<void(Gender)> chosen) const {
    choosePicture<Gender>(text::tCGender, {Gender::Male, Gender::Female, Gender::Unknown}, std::move(chosen));
}

void Choosers::chooseConsent(std::function<void(Consent)> chosen) const {
    const bool social = app_.state.me.ltype == LoginType::Social;
    choosePicture<Consent>(social ? text::tCSTProfileFB : text::tCSTProfile, {Consent::Yes, Consent::No},
                           std::move(chosen));
}

void Choosers::chooseAge(int code, std::function<void(int)> changed) const {
    // Fifteen cells for fourteen codes: the thumb stands at 1 cell for code 0 and at 14 cells for
    // code 13, which leaves a cell free at either end.
    const double width = app_.dim.xB, cell = width / 15, v = profileUnit(app_.dim);
    const Point track{width / 2, line(7.5)};
    const Group chooser = open(text::tCAge);
    chooser.addRect(Box::around(track, {width - cell, v}), {.fill = kGreen, .cornerRadius = v / 2});
    const Image thumb = chooser.addImage("images/tzclock.png", track, square(1.8 * cell));
    const Text label = chooser.addText("", {width / 2, line(4.5)}, {.size = width / 6, .colour = kPurple});
    const auto show = [=](int shown) {
        thumb.setPosition({(1 + shown) * cell, track.y});
        label.setText(ageRange(shown));
    };
    show(isAgeCode(code) ? code : 0);

    const Rect strip = chooser.addHitArea(Box::around(track, {width, 2 * v}));
    // The id of the press being followed is shared through a pointer, since the handler is not
    // mutable and captures by value.
    strip.onPress([=, holding = std::make_shared<int>(), changed = std::move(changed)](const Press& press) {
        if (press.began()) {
            strip.takeFocus();
            *holding = press.id;
        }
        // The press that opened the chooser may well end on the strip.
        if (press.id != *holding) return true;
        // A press at 5.4 cells gives 5 - 1 = 4, which is "30 - 34". In the first cell the result
        // is -1, so the last valid choice stays.
        if (const int pointed = static_cast<int>(std::floor(press.position.x / cell)) - 1;
            isAgeCode(pointed)) {
            show(pointed);
            changed(pointed);
        }
        if (press.ended()) chooser.remove();
        return true;
    });
}

Group Choosers::open(const Phrase& caption) const {
    const Dim& dim = app_.dim;
    app_.playButtonSound();
    const Group chooser = addCover(parent_, dim);
    chooser.addRect({0, Dim::menuHeight, dim.xB, dim.mY}, {.fill = kWhite});
    chooser
        .addText(app_.tr(caption), {dim.xB / 2, line(1)},
                 {.size = dim.xB / 20, .colour = kPurple, .font = Font::Medium, .wrap = 0.9 * dim.xB})
        .shrinkToFit({dim.xB, 2 * (line(4.5) - line(1)) - 0.3 * dim.xB});
    return chooser;
}

template <class Choice>
void Choosers::choosePicture(const Phrase& caption, const std::vector<Choice>& choices,
                             std::function<void(Choice)> chosen) const {
    const Group chooser = open(caption);
    // The choices share the width equally: two stand at 1/4 and 3/4, three at 1/6, 1/2 and 5/6.
    const double cell = app_.dim.xB / static_cast<double>(choices.size());
    Point centre{cell / 2, line(4.5)};
    for (const Choice choice : choices) {
        chooser.addImage(pictureOf(choice), centre, square(0.9 * app_.dim.xB / 3))
            .onPressBegan([&app = app_, chooser, choice, chosen](Point) {
                chooser.remove();
                app.playButtonSound();
                chosen(choice);
            });
        centre.x += cell;
    }
}

}  // namespace quimbly::account
