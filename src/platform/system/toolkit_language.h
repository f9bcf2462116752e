#pragma once

#include <QLocale>
#include <QTranslator>
#include <string>

#include "core/texts/phrase.h"

namespace quimbly {

/// The language that a locale asks for, as the device reports it to the app: the part of the locale's name
/// before its territory, so that "nl_BE" gives "nl".
std::string languageOf(const QLocale& locale);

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
