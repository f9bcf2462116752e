#include "account/profile/profile_screen.h"

#include "account/forms/look.h"
#include "account/profile/profile_photo.h"
#include "core/widgets/avatar.h"
#include "core/widgets/bottom_bar.h"

namespace quimbly::account {

using namespace text;

namespace {

/// How long a logout waits for the cloud to take the profile's changes.
constexpr Millis kLongestSave = 3s;

}  // namespace

ProfileScreen::ProfileScreen(Context& app, Group view) : Screen(app, std::move(view), scene::veskprofile) {
    const std::string header =
        edited_.myLType == LoginType::Social ? capitals(edited_.myFullName) : lowerCase(edited_.myUsername);
    view_.addText(header, {dim_.xB / 2, v_},
                  {.size = dim_.xB / std::max(12.0, static_cast<double>(header.size())),
                   .colour = kGreen,
                   .font = Font::Medium});
    drawAvatar();
    drawRows();
    view_.addHitArea(dim_.contentArea()).onPressBegan([this](Point press) { pressed(press); });

    const auto asking = [this](Phrase title, Phrase message, void (ProfileScreen::*action)()) {
        return [=, this] {
            app_.alerts.confirm(title, message, tBOk, visit_.guard([=, this] { (this->*action)(); }));
        };
    };
    BottomBar(app_, view_,
              {{"images/back.png", [this] { app_.gotoScene(scene::veskopen, Effect::SlideRight, 200ms); }, 2},
               {"images/iconcc.png", asking(tTClearCache, tMClearCache, &ProfileScreen::clearCache)},
               {"images/iconreport.png", [this] { askForReport(); }},
               {"images/iconlor.png", asking(tTLogout, tMLogout, &ProfileScreen::logOut)}});
}

void ProfileScreen::offerHelp() {
    if (isSocial()) state_.currentscene = "veskprofilef";
    Screen::offerHelp();
}

void ProfileScreen::leave() {
    if (loggingOut_) return;
    if (state_.me.logged_in) return saveEdits();
    // The session ended while the screen showed, so the changes wait for the same user to sign in again.
    editor_.commit();
    if (!photoChanged_) edited_.myPic = loaded_.myPic;
    app_.loadsave.saveProfileOnReturn(loaded_, edited_);
}

void ProfileScreen::saveEdits(Callback answered) {
    editor_.commit();
    // A photo from an earlier visit may have been saved since the copy was made.
    if (!photoChanged_) edited_.myPic = state_.uSet.myPic;
    if (!state_.uSet.profileDiffers(edited_)) {
        if (answered) answered();
        return;
    }
    app_.loadsave.saveProfile(edited_, std::move(answered));
}

void ProfileScreen::drawAvatar() {
    const Person me = state_.me.person();
    std::optional<File> picture;
    if (isSocial()) {
        picture = app_.filehandling.getFilepath(me);
    } else if (edited_.hasPhoto()) {
        picture = File(Folder::Documents, pictureName(me));
    }
    avatar_.clear();
    addAvatar(avatar_, {dim_.xB / 2, line(1.5)}, picture, edited_.myFirstName, edited_.myFullName,
              {.size = 3 * v_, .fontSize = dim_.xB / 10});
}

void ProfileScreen::drawRows() {
    const auto addRow = [this](const Phrase& label, std::string_view value, double units) {
        addLabel(rows_, dim_, app_.tr(label), line(units));
        rows_.addText(value, {dim_.xB / 2, line(units + 1)}, valueStyle(dim_))
            .shrinkToFit({0.9 * dim_.xB, 2 * v_});
    };
    rows_.clear();
    addRow(tLFirstname, edited_.myFirstName, 4.5);
    addRow(tLLastname, edited_.myLastName, 7.5);
    rows_.addImage(pictureOf(edited_.myGender), {dim_.xB / 4, line(10.5)}, square(2 * v_));
    rows_.addImage(pictureOf(edited_.myST), {3 * dim_.xB / 4, line(10.5)}, square(2 * v_));
    addRow(tLAge, ageRange(edited_.myAge), 12.5);
    if (!isSocial()) addRow(tLEmail, edited_.myEmail, 15.5);
}

void ProfileScreen::pressed(Point press) {
    const auto within = [&](double top, double bottom) {
        return press.y > line(top) && press.y < line(bottom);
    };
    const auto setting = [this](auto& field) {
        return [this, &field](auto value) {
            field = value;
            drawRows();
        };
    };
    if (within(9, 12) && press.x < dim_.xB / 2) return choosers_.chooseGender(setting(edited_.myGender));
    if (within(9, 12) && press.x > dim_.xB / 2) return choosers_.chooseConsent(setting(edited_.myST));
    if (within(11, 14)) return choosers_.chooseAge(edited_.myAge, setting(edited_.myAge));
    if (isSocial()) return;
    if (within(3, 6)) return edit({tLFirstname}, &UserSettings::myFirstName);
    if (within(6, 9)) return edit({tLLastname}, &UserSettings::myLastName);
    if (within(14, 17)) return edit({tLEmail, Field::Kind::Email}, &UserSettings::myEmail);
    if (within(0, 3)) showPictureMenu();
}

void ProfileScreen::edit(const Field& field, std::string UserSettings::*value) {
    editor_.open(field, edited_.*value, [this, value](std::string typed) {
        edited_.*value = std::move(typed);
        edited_.myFullName = edited_.myFirstName + " " + edited_.myLastName;
        drawRows();
        // Without a photo the avatar shows the initials.
        drawAvatar();
    });
}

void ProfileScreen::showPictureMenu() {
    if (!edited_.hasPhoto()) {
        return app_.alerts.confirm(tTProfilePic, tMProfilePic, tBChange,
                                   visit_.guard([this] { takePhoto(); }));
    }
    app_.alerts.ask(tTProfilePic, tMProfilePic, {tBContactRemove, tBChange, tBCancel},
                    visit_.guard([this](int button) {
                        if (button == 2) takePhoto();
                        if (button != 1) return;
                        edited_.myPic = kNone;
                        photoChanged_ = true;
                        drawAvatar();
                    }));
}

void ProfileScreen::takePhoto() {
    doPicture(app_, visit_,
              {.uploaded =
                   [this](std::string path) {
                       edited_.myPic = std::move(path);
                       photoChanged_ = true;
                       avatar_.clear();
                       visit_.after(200ms, [this] { drawAvatar(); });
                   },
               .uploading = [this](bool underWay) { uploads_ += underWay ? 1 : -1; }});
}

void ProfileScreen::clearCache() {
    Files& files = app_.device.files;
    for (const std::string& name : files.list(Folder::Caches)) files.remove({Folder::Caches, name});
    for (const RecentEntry& entry : app_.loadsave.loadVeskes()) app_.filehandling.getFilepath(entry.person());
    app_.contacts.doInitContacts();
}

void ProfileScreen::askForReport() {
    app_.alerts.ask(tTReport, tMReport, {tLTypeAbuse[0], tLTypeAbuse[1], tBCancel},
                    visit_.guard([this](size_t button) {
                        if (button > tLTypeAbuse.size()) return;
                        state_.abuseType = app_.tr(tLTypeAbuse[button - 1]);
                        state_.abuseTypeEN = tLTypeAbuse[button - 1].in(Language::English);
                        app_.gotoScene(scene::veskreport, Effect::SlideLeft, 200ms);
                    }));
}

void ProfileScreen::logOut() {
    loggingOut_ = true;
    // Going back to the home screen now would wait there for a sign-in that never comes.
    view_.addHitArea(dim_.screen()).swallowInput();
    // The changes of this visit can be written to the cloud only while the session holds, so the session
    // ends once the row has answered, or when it takes too long to. Whichever comes first drops the other,
    // since both belong to the user; so the timer is set first, for a save that ends the session at once.
    // The logout goes on also if the screen is left meanwhile.
    const auto endSession = [&app = app_] {
        app.signIn.logOut();
        app.user.after(300ms, [&app] { app.gotoScene(scene::veskinitiate, Effect::Fade, 100ms); });
    };
    app_.user.after(kLongestSave, endSession);
    // A photo on its way to the file server is one of the changes.
    visit_.when([this] { return uploads_ == 0; }, 100ms,
                [this, endSession] { saveEdits(app_.user.guard(endSession)); });
}

}  // namespace quimbly::account
