/*
 * Checks that a phrase picks the wording of the language and puts values in place of its numbered
 * marks.
 */
#include <gtest/gtest.h>

#include "core/text.h"

namespace quimbly {
namespace {

TEST(Phrase, PutsTheValuesIntoTheWordingOfTheLanguage) {
    EXPECT_EQ(text::tMVesk.in(Language::English, "Ann", "Bo"), "Ann, Bo would like to vesk you");
    EXPECT_EQ(text::tMVesk.in(Language::Dutch, "Ann", "Bo"), "Ann, Bo wil met je vesken");
    EXPECT_EQ(text::tMDays.in(Language::Spanish, "3"), "hace 3 días");
}

TEST(Phrase, ReplacesEveryOccurrenceAndNothingElse) {
    // Just the mark itself is replaced, so an outer pair of brackets stays, as does `<<N3>>`,
    // which has no value.
    constexpr Phrase kEcho{"<<<N1>>> <<N3>> <<N1>>", "<<N1>>", "<<N1>>"};
    EXPECT_EQ(kEcho.in(Language::English, "a"), "<a> <<N3>> a");
}

TEST(Phrase, NoCharacterOfAValueHasAMeaning) {
    // Values are not searched for marks again.
    EXPECT_EQ(text::tMVesk.in(Language::English, "<<N2>>", "100% $1 <<N1>>"),
              "<<N2>>, 100% $1 <<N1>> would like to vesk you");
}

}  // namespace
}  // namespace quimbly
