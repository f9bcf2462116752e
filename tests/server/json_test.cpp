// The check that every text from outside passes before it is parsed or passed on.

#include <random>

#include <gtest/gtest.h>

#include "server/base/json.h"

namespace quimbly::server {
namespace {

/// What the check is to take: whatever the library's parser takes, to a depth of 32, with neither a byte
/// order mark nor a zero byte.
class Depth final : public Json::json_sax_t {
public:
    // The count goes up before it is compared, so the 32nd open bracket passes and the 33rd
    // returns false, which makes the parser stop and report failure. Objects and arrays share the
    // one count.
    bool start_object(size_t) override { return ++depth_ <= 32; }
    bool start_array(size_t) override { return ++depth_ <= 32; }
    // The parser reports an end only for a container whose start it has reported, so the count
    // does not drop below zero here.
    bool end_object() override { return --depth_ >= 0; }
    bool end_array() override { return --depth_ >= 0; }
    // Returning false turns a syntax error into a false result of sax_parse instead of an
    // exception. Numbers too large for a double also arrive here, not in number_float.
    bool parse_error(size_t, const std::string&, const Json::exception&) override { return false; }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    // JSON text has no binary values; the method is there because the interface demands it.
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }

private:
    // Starts at zero and is not reset, so each text needs a Depth of its own.
    int depth_ = 0;
};

bool parserTakes(const std::string& text) {
    // Both cases are settled before parsing because the library is laxer: it skips a byte order
    // mark and takes a zero byte as the end of the text. Testing the first byte of the mark is
    // enough, as no JSON text starts with it.
    if (text.starts_with('\xEF') || text.find('\0') != std::string::npos) return false;
    Depth depth;
    return Json::sax_parse(text, &depth);
}

TEST(JsonCheck, TakesWhatTheParserTakes) {
    // The expected results are not written out but asked of the parser. Among the numbers, 1e309
    // and 400 nines overflow a double and are refused, 1e-400 becomes zero and passes, and
    // 18446744073709551616, one past the unsigned 64-bit range, passes as a float. In the last two
    // cases the object counts as a level: with 31 arrays it makes 32 and passes, with 32 it makes
    // 33 and fails.
    const std::string cases[] = {"",
                                 " ",
                                 "{}",
                                 "[]",
                                 " [ 1 , 2 ] ",
                                 "{\"a\":1,}",
                                 "[1,]",
                                 "{\"a\" 1}",
                                 "{1:2}",
                                 "\"\"",
                                 "\"a",
                                 "nul",
                                 "true",
                                 "truex",
                                 "null null",
                                 "-",
                                 "-0",
                                 "01",
                                 "1.",
                                 ".5",
                                 "1e",
                                 "1e+",
                                 "1E-7",
                                 "+1",
                                 "-1.5e300",
                                 "1e309",
                                 "-1e309",
                                 "1e-400",
                                 "18446744073709551615",
                                 "18446744073709551616",
                                 "-9223372036854775809",
                                 std::string(400, '9'),
                                 "\"\\u00e9\"",
                                 "\"\\u00G9\"",
                                 "\"\\ud83d\\ude00\"",
                                 "\"\\ud83d\"",
                                 "\"\\ude00\"",
                                 "\"\\ud83d\\u0041\"",
                                 "\"\\x\"",
                                 "\"\\/\"",
                                 "\"\x01\"",
                                 "\"\t\"",
                                 "\"\xC3\xA9\"",
                                 "\"\xC3\"",
                                 "\"\xC0\xAF\"",
                                 "\"\xE0\x80\xAF\"",
                                 "\"\xED\xA0\x80\"",
                                 "\"\xF4\x90\x80\x80\"",
                                 "\"\xF0\x9F\x98\x80\"",
                                 "\"\xFF\"",
                                 "\xEF\xBB\xBF{}",
                                 std::string("[\0]", 3),
                                 std::string(32, '[') + std::string(32, ']'),
                                 std::string(33, '[') + std::string(33, ']'),
                                 std::string(100'000, '['),
                                 "{\"a\":" + std::string(31, '[') + std::string(31, ']') + "}",
                                 "{\"a\":" + std::string(32, '[') + std::string(32, ']') + "}"};
    for (const std::string& text : cases) {
        // Cut to 60 bytes, as one case is 100,000 brackets long.
        EXPECT_EQ(isJson(text), parserTakes(text)) << text.substr(0, 60);
    }
}

TEST(JsonCheck, AgreesWithTheParserOnRandomTexts) {
    // The pieces can fall together into nearly valid text: a backslash, u, d83d and dc00 can form
    // a surrogate pair, while fal has no piece to complete it and the lone \xC3 none to continue
    // it. At most 12 pieces make a text, so the depth limit is left to the fixed cases above.
    const std::vector<std::string> pieces = {"{",
                                             "}",
                                             "[",
                                             "]",
                                             "\"",
                                             ":",
                                             ",",
                                             " ",
                                             "\\",
                                             "u",
                                             "d83d",
                                             "dc00",
                                             "0",
                                             "7",
                                             "-",
                                             ".",
                                             "e",
                                             "+",
                                             "true",
                                             "null",
                                             "fal",
                                             "\"a\"",
                                             "\xC3\xA9",
                                             "\xC3",
                                             "\xED\xA0\x80",
                                             "\xF0\x9F\x98\x80",
                                             "\xFF",
                                             "\x01"};
    // The fixed seed gives the same texts on each run with the same standard library, so that a
    // failure can be repeated.
    std::mt19937 random(7);
    int taken = 0;
    for (int round = 0; round < 200'000; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution(1, 12)(random);
        for (int piece = 0; piece < count; ++piece) {
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        }
        const bool expected = parserTakes(text);
        taken += expected;
        ASSERT_EQ(isJson(text), expected) << text;
    }
    // Enough of them are JSON for the comparison to mean something.
    EXPECT_GT(taken, 2'000);
}

}  // namespace
}  // namespace quimbly::server
