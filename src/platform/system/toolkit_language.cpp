/*
 * Derives a language code from a locale, and gives Qt's own texts a translation for as long as an
 * object lives. Where no translation is needed or found, nothing is installed.
 */
#include "platform/system/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <spdlog/spdlog.h>

namespace quimbly {
namespace {

const char* codeOf(Language language) {
    switch (language) {
        case Language::Dutch: return "nl";
        case Language::Spanish: return "es";
        case Language::English: break;
    }
    return nullptr;
}

}  // namespace

std::string languageOf(const QLocale& locale) {
    // Cut at the first underscore: "pt_BR" gives "pt", and a name without one, such as "C", stays
    // whole.
    return locale.name().section('_', 0, 0).toStdString();
}

ToolkitLanguage::ToolkitLanguage(Language language) {
    const char* code = codeOf(language);
    if (!code) return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // For Dutch this looks for "qtbase_nl".
    if (!translator_.load(QString("qtbase_") + code, folder)) {
        spdlog::warn("the toolkit's dialogs stay in English: no translation in {}", folder.toStdString());
        return;
    }
    installed_ = QCoreApplication::installTranslator(&translator_);
}

ToolkitLanguage::~ToolkitLanguage() {
    // The application keeps a pointer to the translator, so it has to let go before the member is
    // destroyed.
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

}  // namespace quimbly
