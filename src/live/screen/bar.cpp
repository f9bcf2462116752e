/*
 * Builds the bottom bar from four equal quarters, and reports presses on the outer two through its
 * signals. The partner's quarter holds an avatar with the tool pictures stacked on it, all
 * transparent at first. An indicator element fades out whatever shows there and then fades in
 * either the matching tool or the avatar.
 */
#include "live/screen/bar.h"

#include "core/widgets/avatar.h"

namespace quimbly::live {
namespace {

constexpr double kIconSize = Dim::miaF * Dim::menuHeight;
constexpr Colour kNobody = Colour::hex(0xCCCCCC);
constexpr Millis kIndicatorFade = 200ms;
constexpr const char* kSecretPicture = "images/iconsecret.png";

// MenuClosed and CameraClosed have no picture, which is how they bring the avatar back.
constexpr std::pair<Indicator, const char*> kIndicatorPictures[] = {
    {Indicator::Camera, "images/indcamera.png"}, {Indicator::Icons, "images/indicon.png"},
    {Indicator::Text, "images/indletter.png"},   {Indicator::Piano, "images/indnote.png"},
    {Indicator::Draw, "images/inddraw.png"},     {Indicator::Music, "images/indtb.png"},
};

// The secret picture comes first, so a secret visit shows it even to someone who has a photo. With
// no picture at all, the avatar gets only the names.
std::optional<File> ownPicture(const Vesk& vesk) {
    const State& state = vesk.app.state;
    if (vesk.handoff.veskinit == VeskKind::Secret) return kSecretPicture;
    if (state.me.ltype == LoginType::Social) return vesk.app.filehandling.getFilepath(state.me.person());
    if (state.uSet.hasPhoto()) return File(Folder::Documents, state.me.user_id + ".jpg");
    return std::nullopt;
}

// The order decides: a visit with several people shows the group picture whatever the partner
// record says, and the login type counts only for a partner who is neither the app nor anonymous.
File partnerPicture(const Vesk& vesk) {
    const Person& partner = vesk.handoff.partner;
    if (vesk.handoff.veskinit == VeskKind::Several) return "images/icontmg.png";
    if (partner.isApp()) return "images/appavatar.png";
    if (partner.isAnonymous()) return kSecretPicture;
    return partner.ltype == LoginType::Social ? vesk.app.filehandling.getFilepath(partner)
                                              : FileHandling::pictureOf(partner);
}

Group addPerson(const Group& bar, const Dim& dim, int quarter, const Person& person,
                const std::optional<File>& picture) {
    return addAvatar(bar, Bar::quarter(dim, quarter).centre(), picture, person.first, person.full,
                     {.size = kIconSize, .fontSize = dim.xB / 12});
}

}  // namespace

Bar::Bar(Vesk& vesk) : vesk_(vesk), view_(vesk.layers.bar.addGroup()) {
    const Dim& dim = vesk.dim;
    view_.swallowInput();
    view_.addRect({0, dim.mY, dim.xB / 2, dim.yB}, {.fill = kGreen});
    partnerHalf_ = view_.addRect({dim.xB / 2, dim.mY, dim.xB, dim.yB}, {.fill = kNobody});
    // Needs `partnerHalf_`, so it comes after that rectangle. Without an active request the half
    // stays grey until `showConnected` is called.
    if (vesk.handoff.requestactive) showConnected();
    for (const int number : {1, 2, 3}) {
        // A white line on the right edge of each of the first three quarters parts it from the
        // next.
        view_.addRect(Box::around({quarter(dim, number).right, dim.cmY}, {1, Dim::menuHeight}),
                      {.fill = kWhite});
    }

    eraser_ = view_.addImage("images/iconeraser.png", quarter(dim, 1).centre(), square(kIconSize));
    addPerson(view_, dim, 2, vesk.app.state.me.person(), ownPicture(vesk));
    // A visit alone leaves the third quarter empty, while the playback of a veskmail does have a
    // partner to show.
    if (vesk.handoff.veskinit != VeskKind::PlaybackOrAlone || vesk.handoff.veskMailPlay) addPartner();
    view_.addImage("images/disconnect.png", quarter(dim, 4).centre(), square(kIconSize));

    view_.addHitArea(quarter(dim, 1)).onPressBegan([this](Point) { undoPressed.raise(); });
    view_.addHitArea(quarter(dim, 4)).onPressBegan([this](Point) { leavePressed.raise(); });
}

// For a width of 320, quarter 2 runs from 80 to 160.
Box Bar::quarter(const Dim& dim, int number) {
    return {dim.xB * (number - 1) / 4, dim.mY, dim.xB * number / 4, dim.yB};
}

// Makes the avatar and the pictures that `processIndicator` fades. The pictures take their place
// from the avatar, so it has to be added first.
void Bar::addPartner() {
    partnerAvatar_ = addPerson(view_, vesk_.dim, 3, vesk_.handoff.partner, partnerPicture(vesk_));
    for (const auto& [indicator, picture] : kIndicatorPictures) {
        indicators_[indicator] = view_.addImage(picture, partnerAvatar_.position(), square(kIconSize));
        indicators_[indicator].setAlpha(0);
    }
}

void Bar::processIndicator(const Element& element) const {
    const auto fadeOut = [](const DisplayObject& object) {
        // Without this, a fade-in still waiting from the previous indicator could bring up a
        // second picture.
        object.cancelTransitions();
        object.animate({.time = kIndicatorFade, .alpha = 0});
    };
    fadeOut(partnerAvatar_);
    DisplayObject next = partnerAvatar_;
    for (const auto& [indicator, picture] : indicators_) {
        fadeOut(picture);
        if (element.is(indicator)) next = picture;
    }
    // Waits out the 200 ms of the fade-out, so the new picture is complete after 400 ms. `next`
    // may have just been told to fade out as well, and the delay lets that finish first.
    next.animate({.time = kIndicatorFade, .delay = kIndicatorFade, .alpha = 1});
}

}  // namespace quimbly::live
