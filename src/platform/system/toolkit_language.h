#pragma once

#include <QTranslator>

#include "core/texts/phrase.h"

namespace quimbly {

/// Gives the toolkit's own dialogs, such as the one for picture files, the language of the phone's texts.
class ToolkitLanguage {
public:
    /// English needs nothing; without the toolkit's translations the dialogs stay in English.
    explicit ToolkitLanguage(Language language);
    ~ToolkitLanguage();
    ToolkitLanguage(const ToolkitLanguage&) = delete;
    ToolkitLanguage& operator=(const ToolkitLanguage&) = delete;

    bool installed() const { return installed_; }

private:
    QTranslator translator_;
    bool installed_ = false;
};

}  // namespace quimbly
