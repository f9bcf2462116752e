/*
 * Puts titles, messages and buttons into the user's language and shows them as alerts. The other
 * ways to raise an alert all end in `ask`, which guards the handler, so an answer that comes after
 * this object is gone calls nothing.
 */
#include "core/alerts.h"

#include "clients/cloud_client.h"
#include "core/text.h"

namespace quimbly {

void Alerts::ask(const Wording& title, const Wording& message, const std::vector<Wording>& buttons,
                 AlertHandler answered) {
    Alert alert{spell(title), spell(message)};
    for (const Wording& button : buttons) alert.buttons.push_back(spell(button));
    // An alert can outlive the app that raised it, on a device that goes on.
    dialogs_.show(std::move(alert), lifetime_.guard(std::move(answered)));
}

void Alerts::confirm(const Wording& title, const Wording& message, const Wording& yes, Callback confirmed) {
    ask(title, message, {yes, text::tBCancel}, [confirmed = std::move(confirmed)](int button) {
        // Button 1 is `yes`, the first in the list. Cancel does nothing, so the caller hears only
        // of consent.
        if (button == 1) confirmed();
    });
}

void Alerts::tell(const Wording& title, const Wording& message, Callback closed) {
    ask(title, message, {text::tBOk}, [closed = std::move(closed)](int) {
        if (closed) closed();
    });
}

const Phrase& Alerts::failureOf(CloudError error) {
    return error == CloudError::DiskFull ? text::tLDiskFull : text::tLError;
}

void Alerts::tellError(Callback closed) {
    tell(text::tTError, text::tLError, std::move(closed));
}

// A phrase is looked up by language; a ready text is returned as it is.
std::string Alerts::spell(const Wording& wording) const {
    const auto* phrase = std::get_if<Phrase>(&wording);
    return phrase ? phrase->in(language_) : std::get<std::string>(wording);
}

}  // namespace quimbly
