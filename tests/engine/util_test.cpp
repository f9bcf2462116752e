/*
 * Checks the helpers for text, JSON, addresses and signals, mostly on input that is broken or of
 * the wrong shape. They answer with an empty or null value, a fallback or mended text. The signal
 * test shows that listeners may be added or ended while a signal is being raised.
 */
#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "engine/util/signal.h"
#include "engine/util/strings.h"
#include "engine/util/url.h"

namespace quimbly {
namespace {

using testing::ElementsAre;

TEST(Strings, CutsKeepCharactersWhole) {
    // The characters take 1, 2, 4 and 1 bytes. A limit of 2 falls inside the second and 6 inside
    // the third, so the cut moves back to the last whole character; 7 just fits three.
    const std::string text = "aé😀z";
    EXPECT_THAT(characters(text), ElementsAre("a", "é", "😀", "z"));
    EXPECT_EQ(firstCharacters(text, 3), "aé😀");
    EXPECT_EQ(firstCharacters(text, 9), text);
    const std::pair<size_t, const char*> cuts[] = {{0, ""},   {2, "a"},   {3, "aé"},
                                                   {6, "aé"}, {7, "aé😀"}, {99, "aé😀z"}};
    for (const auto& [limit, kept] : cuts) EXPECT_EQ(firstBytes(text, limit), kept) << limit;
}

TEST(Strings, BrokenBytesBecomeReplacementCharacters) {
    EXPECT_EQ(validUtf8("a\xffz"), "a\uFFFDz");
    EXPECT_EQ(validUtf8("a\xf0\x9f"), "a\uFFFD");
    // These bytes follow the UTF-8 pattern but encode a surrogate, which is not allowed; all three
    // give one replacement.
    EXPECT_EQ(validUtf8("\xed\xa0\x80"), "\uFFFD");
    // The division sign sits among the small accented letters in Unicode, so shifting that whole
    // range would turn it into a multiplication sign.
    EXPECT_EQ(capitals("ñé÷ß\xc3"), "ÑÉ÷ß\uFFFD");
    EXPECT_EQ(upperCase("ñaz"), "ñAZ");
}

TEST(Strings, ANumberIsFiniteAndFillsTheText) {
    EXPECT_EQ(parseNumber("-12.25"), -12.25);
    // The last one has the form of a number but is too large for a double.
    for (const char* text : {"", " 1", "1x", "1,5", "nan", "inf", "1e999"})
        EXPECT_FALSE(parseNumber(text)) << text;
}

TEST(JsonReading, HostileTextsGiveNullOrAreMended) {
    // Nesting this deep would exhaust the stack of a parser that recursed without a limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {std::string(), std::string("{\"a\":"), std::string("[1e999]"), deep}) {
        EXPECT_TRUE(parseJson(text).is_null()) << text.substr(0, 10);
    }
    EXPECT_EQ(textOr(element(parseJson("[\"a\xff\"]"), 0)), "a\uFFFD");
    EXPECT_EQ(writeJson("a\xff"), "\"a\uFFFD\"");
}

TEST(JsonReading, AWrongShapeReadsAsTheFallback) {
    const Json value = parseJson(R"({"list": [7, "x", 2.6, 1e30, 18446744073709551615], "text": "t"})");
    const Json& list = member(value, "list");
    // Each step may miss: the text has no elements, so the missing element has no name, and the
    // fallback comes out at the end.
    EXPECT_EQ(textOr(member(element(member(value, "text"), 0), "name"), "-"), "-");
    EXPECT_TRUE(elements(value).empty());
    EXPECT_EQ(idOr(element(list, 0)), "7");
    EXPECT_EQ(idOr(element(list, 2), "0"), "0");
    EXPECT_EQ(wholeNumber(element(list, 2)), 3);
    // A text, two numbers too large to fit, and an index past the end. The 2.6 above is rounded to
    // 3, though it is refused as an id.
    for (const size_t index : {1, 3, 4, 5}) EXPECT_FALSE(wholeNumber(element(list, index))) << index;
}

TEST(Urls, AnOriginIsSchemeHostAndPort) {
    EXPECT_TRUE(sameOrigin("http://Host:81/a", "http://host:81/b?c"));
    for (const char* other :
         {"https://host:81/", "http://host:82/", "http://host.evil:81/", "http://host:81@evil/", "/a"}) {
        EXPECT_FALSE(sameOrigin("http://host:81/", other)) << other;
    }
    EXPECT_EQ(percentEncode("a/b?c&d=é +"), "a%2Fb%3Fc%26d%3D%C3%A9%20%2B");
}

TEST(Signals, ListenersMayComeAndGoWhileOneIsRaised) {
    Signal<> signal;
    Lifetime staying, leaving;
    std::string heard;
    signal.listen(staying, [&] {
        heard += 'a';
        leaving.end();
        signal.listen(staying, [&] { heard += 'c'; });
    });
    signal.listen(leaving, [&] { heard += 'b'; });
    signal.raise();
    signal.raise();
    // The first raise gives a: b was ended in time, and c was added too late to be heard. The
    // second gives a and the first c.
    EXPECT_EQ(heard, "aac");
}

}  // namespace
}  // namespace quimbly
