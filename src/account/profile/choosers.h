#pragma once

#include "core/context.h"

namespace quimbly::account {

/// The unit in which the profile screen and its overlays are laid out.
constexpr double profileUnit(const Dim& dim) {
    return (dim.yB - Dim::baseHeight) / 20;
}

File pictureOf(Gender gender);
File pictureOf(Consent consent);
/// A code that is out of range reads as not given.
std::string_view ageRange(int code);

/// The overlays in which a setting is picked. Each covers the whole screen until its choice has been made.
class Choosers {
public:
    Choosers(Context& app, Group parent) : app_(app), parent_(std::move(parent)) {}

    void chooseGender(std::function<void(Gender)> chosen) const;
    void chooseConsent(std::function<void(Consent)> chosen) const;
    /// `changed` hears every range that the finger passes.
    void chooseAge(int code, std::function<void(int)> changed) const;

private:
    Group open(const Phrase& caption) const;
    template <class Choice>
    void choosePicture(const Phrase& caption, const std::vector<Choice>& choices,
                       std::function<void(Choice)> chosen) const;
    double line(double units) const { return Dim::baseHeight + units * profileUnit(app_.dim); }

    Context& app_;
    Group parent_;
};

}  // namespace quimbly::account
