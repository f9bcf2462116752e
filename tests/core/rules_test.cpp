/*
 * Checks rules that give the same result for the same input: layout sizes, cutting and filtering
 * of names, and the wording of ages. The tests share no state, so their order does not matter. The
 * literals are the contract, down to single bytes and rounding borders.
 */
#include <gtest/gtest.h>

#include "core/config.h"
#include "core/dates.h"
#include "core/names.h"
#include "core/palettes.h"
#include "core/records/people.h"
#include "core/text.h"

namespace quimbly {
namespace {

TEST(ContentArea, KeepsTheScreensProportions) {
    EXPECT_EQ(config::contentArea({640, 1136}), (Size{320, 568}));
    EXPECT_EQ(config::contentArea({640, 960}), (Size{320, 480}));
    // At 320 wide this screen would be only 426.7 high, so the height is held at 480 and the width
    // becomes 480 * 768 / 1024 = 360.
    EXPECT_EQ(config::contentArea({768, 1024}), (Size{360, 480}));
}

TEST(Palettes, RowsSpreadOverThePlayArea) {
    const Palettes palettes = Palettes::build({320, 568}, Language::English);
    EXPECT_EQ(palettes.icons.at(0).centre, (Point{47.5, 46.5}));
    // 95.6 has no exact binary form, so the sum needs a tolerance, while 47.5 and 46.5 can be
    // compared exactly.
    EXPECT_NEAR(palettes.icons.at(4).centre.y, 46.5 + 95.6, 1e-9);
    EXPECT_EQ(palettes.drawIcons.at(16).centre.x, 47.5);
    EXPECT_EQ(palettes.drawIcons.at(16).image, "images/draw/13.png");
    EXPECT_EQ(palettes.letters.at(6).image2, "images/iconletters/207.png");
}

TEST(Names, SplitAtTheFirstSeparator) {
    using Parts = std::pair<std::string, std::string>;
    EXPECT_EQ(splitStr("id###a ### b", "###"), Parts("id", "a ### b"));
    EXPECT_EQ(splitStr("word", " "), Parts("word", "-"));
    // A separator with nothing behind it does not split, so the space stays in the first part. One
    // at the very start is dropped.
    EXPECT_EQ(splitStr("word ", " "), Parts("word ", "-"));
    EXPECT_EQ(splitStr(" word", " "), Parts("word", "-"));
    EXPECT_EQ(splitStr("", " "), Parts("-", "-"));
    EXPECT_EQ(lastNameOf("Zoë", "Zoë Åberg"), "Åberg");
    EXPECT_EQ(lastNameOf("Somebody", "X"), "");
}

TEST(Names, CutsKeepCharactersWhole) {
    EXPECT_EQ(cutAfterBytes("abcé", 5), "abcé");
    // The last letter takes two bytes, so a limit of 4 falls inside it and the cut moves back to
    // three.
    EXPECT_EQ(cutAfterBytes("abcé", 4), "abc...");
    EXPECT_EQ(cutAfterCharacters("ééé", 2), "éé...");
    EXPECT_EQ(trimText("abcd", 4), "abcd");
    // The limit decides whether to cut, not how long the result is: with its dots this one has six
    // characters.
    EXPECT_EQ(trimText("abcde", 4), "abc...");
}

TEST(Names, QueriesAndAddresses) {
    EXPECT_EQ(strUrlEncode("a b+c&é.\n"), "a+b%2Bc%26%C3%A9%2E%0D%0A");
    for (const char* good : {"a@b.c", "a@."}) EXPECT_TRUE(isValidEmail(good)) << good;
    // Exactly one @ is accepted, with text before it and a dot after it.
    for (const char* bad : {"", "@.", "a.b@c", "a@b@c.d", "a.b"}) EXPECT_FALSE(isValidEmail(bad)) << bad;
}

TEST(Names, LeaveOutWhatTurnsTextAroundOrCannotBeSeen) {
    const std::pair<const char*, const char*> cases[] = {
        {"Bram\u200B de\u2060 Vries\uFEFF", "Bram de Vries"},
        {"\u202Eseirv ed marB", "seirv ed marB"},
        {"\u2067Ada\u2069\u200E\u200F\u061C\u202A\u202C", "Ada"},
        {"A\u00ADd\u034Fa\U000E0041\u3164\u115F", "Ada"},
        {"two\nlines\r\t", "twolines"},
        {"Bram\u200D de\u200C", "Bram de"},
        // Between two letters that are not ASCII, a joiner makes one emoji of three, or shapes a script.
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
        {"\xFF", "\uFFFD"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(shownName(name), shown) << name;
    // An isolate that the name closes itself ends nowhere but where the app ends it.
    EXPECT_EQ(isolated("Ada\u2069\u202E"), "\u2068Ada\u2069");
}

TEST(RelativeTime, RoundsWithinTheLargestUnitReached) {
    constexpr UnixTime kNow = 1'800'000'000;
    const std::tuple<UnixTime, Phrase, const char*> cases[] = {
        {-5, text::tMSeconds, "0"}, {1, text::tM1Second, "1"},          {59, text::tMSeconds, "59"},
        {89, text::tM1Minute, "1"}, {3599, text::tMMinutes, "60"},      {5400, text::tMHours, "2"},
        {86400, text::tM1Day, "1"}, {7 * 86400 - 1, text::tMDays, "7"},
    };
    // The unit is chosen before rounding, so 3599 seconds stay in minutes and 59.98 becomes 60,
    // not one hour. A time in the future counts as 0 seconds.
    for (const auto& [age, phrase, count] : cases) {
        EXPECT_EQ(relativeTime(kNow - age, kNow, Language::Dutch), phrase.in(Language::Dutch, count)) << age;
    }
    EXPECT_TRUE(relativeTime(kNow - 7 * 86400, kNow, Language::Dutch).ends_with("-01-2027"));
}

}  // namespace
}  // namespace quimbly
