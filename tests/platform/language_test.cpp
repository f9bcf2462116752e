// The phone's texts come in the language of the system's locale.

#include <gmock/gmock.h>

#include "platform/system/toolkit_language.h"
#include "world/world.h"

namespace quimbly {
namespace {

// Only the language part of the locale counts: nl_BE gives Dutch just as nl_NL does, and "C",
// which names no language, gives English.
TEST(DeviceLanguage, IsTheLanguageOfTheSystemsLocale) {
    const std::pair<const char*, Language> cases[] = {{"nl_NL", Language::Dutch},
                                                      {"nl_BE", Language::Dutch},
                                                      {"es_ES", Language::Spanish},
                                                      {"en_US", Language::English},
                                                      {"C", Language::English}};
    for (const auto& [locale, language] : cases) {
        sim::World world;
        // A new world for each case, so that the phone starts in that language and does not switch
        // to it.
        sim::Phone& phone = world.addPhone({.language = languageOf(QLocale(locale))});
        EXPECT_EQ(phone.state().langnr, language) << locale;
    }
}

}  // namespace
}  // namespace quimbly
