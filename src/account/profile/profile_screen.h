#pragma once

#include "account/profile/choosers.h"
#include "account/profile/value_editor.h"
#include "core/screen.h"

namespace quimbly::account {

/// Shows the user's settings, lets them change a copy, and saves that when the screen is left.
class ProfileScreen : public Screen {
public:
    ProfileScreen(Context& app, Group view);

private:
    void offerHelp() override;
    void leave() override;
    /// Saves what this visit changed; `answered` runs once that is done.
    void saveEdits(Callback answered = {});

    void drawAvatar();
    void drawRows();
    void pressed(Point press);
    void edit(const Field& field, std::string UserSettings::*value);
    void showPictureMenu();
    void takePhoto();

    void clearCache();
    void askForReport();
    void logOut();

    bool isSocial() const { return state_.me.ltype == LoginType::Social; }
    double line(double units) const { return Dim::menuHeight + units * v_; }

    const double v_ = profileUnit(dim_);
    UserSettings edited_ = app_.loadsave.loadSettings();
    const UserSettings loaded_ = edited_;
    bool photoChanged_ = false;
    /// Photos on their way to the file server.
    int uploads_ = 0;
    bool loggingOut_ = false;
    Group avatar_ = view_.addGroup();
    Group rows_ = view_.addGroup();
    Choosers choosers_{app_, view_};
    ValueEditor editor_{app_, visit_, view_};
};

}  // namespace quimbly::account
