#pragma once

#include "core/records/people.h"

namespace quimbly {

/// What stands for "no user" in the two records below.
inline constexpr const char* kNoUser = "A";

/// The settings of one user. No password is ever kept here.
struct UserSettings {
    std::string myId = kNoUser;
    std::string myFbId = kNoId;
    /// The push token for which this user's tags are registered.
    std::string myToken = kNoId;
    std::string myFirstName = kNone, myFullName = kNone, myLastName = kNone;
    LoginType myLType = LoginType::Email;
    Gender myGender = Gender::Unknown;
    int myTZ = 0;
    int myAge = 0;
    std::string myLoc = kNone;
    std::string myPic = kNone;
    std::string myPwd = kNone;
    std::string myUsername = kNone;
    std::string myEmail;
    Consent myST = Consent::No;

    bool hasPhoto() const { return !myPic.empty() && myPic != kNone; }
    /// Whether something differs that this user can change in the cloud's user row.
    bool profileDiffers(const UserSettings& other) const {
        if (myAge != other.myAge || myGender != other.myGender || myST != other.myST) return true;
        return myLType == LoginType::Email &&
               (myFirstName != other.myFirstName || myFullName != other.myFullName ||
                myLastName != other.myLastName || myPic != other.myPic || myEmail != other.myEmail);
    }

    /// These settings, with what an edit changed from `before` into `edited` in the fields that the user
    /// edits, so that an edit made earlier does not undo what has changed since.
    UserSettings withEdit(const UserSettings& before, const UserSettings& edited) const {
        UserSettings changed = *this;
        const auto take = [&](auto UserSettings::*field) {
            if (edited.*field != before.*field) changed.*field = edited.*field;
        };
        take(&UserSettings::myFirstName), take(&UserSettings::myFullName), take(&UserSettings::myLastName);
        take(&UserSettings::myGender), take(&UserSettings::myAge), take(&UserSettings::myPic);
        take(&UserSettings::myEmail), take(&UserSettings::myST);
        return changed;
    }

    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

/// Who signs in automatically on this device.
struct LoginRecord {
    std::string lId = kNoUser;
    std::string lFbId = kNoId;
    std::string lToken = kNoId;
    LoginType lType = LoginType::SignedOut;
    std::string lUsername = kNone;
    /// Lives in the credential store, never in the file.
    std::string lPassword = kNone;
};

}  // namespace quimbly
