#pragma once

#include "core/state.h"

namespace quimbly::social {

/// Ticking people on and off in `tmgList`, which outlasts the screen on which they were chosen.
class Selection {
public:
    explicit Selection(State& state) : tmgList_(state.groups.tmgList) {}

    bool empty() const { return tmgList_.empty(); }
    void clear() { tmgList_.clear(); }
    void toggle(const ContactEntry& contact);
    /// The picture that shows whether the contact is chosen.
    const char* tickFor(const ContactEntry& contact) const;
    /// Each name on a new line, to follow a question.
    std::string names() const;

private:
    std::vector<ContactEntry>& tmgList_;
};

/// Compares the one id that counts for the contact's kind of login.
bool isKnownAs(const ContactEntry& contact, std::string_view id, std::string_view fbid);

}  // namespace quimbly::social
