#pragma once

#include <variant>

#include "core/texts/phrase.h"
#include "engine/device/dialogs.h"
#include "engine/util/lifetime.h"

namespace quimbly {

enum class CloudError;

/// Alerts in the user's language. They outlive the screen that raised them, so a screen guards its handler.
class Alerts {
public:
    /// A phrase, or a text whose placeholders have been filled in.
    using Wording = std::variant<Phrase, std::string>;

    Alerts(Dialogs& dialogs, Language language) : dialogs_(dialogs), language_(language) {}

    void ask(const Wording& title, const Wording& message, const std::vector<Wording>& buttons,
             AlertHandler answered);
    /// With the buttons `yes` and Cancel.
    void confirm(const Wording& title, const Wording& message, const Wording& yes, Callback confirmed);
    /// With OK as its one button.
    void tell(const Wording& title, const Wording& message, Callback closed = {});
    /// Tells of a request that failed.
    void tellError(Callback closed = {});

    /// What to tell of a request that the cloud refused, where the refusal has no words of its own.
    static const Phrase& failureOf(CloudError error);

private:
    std::string spell(const Wording& wording) const;

    Dialogs& dialogs_;
    Language language_;
    Lifetime lifetime_;
};

}  // namespace quimbly
