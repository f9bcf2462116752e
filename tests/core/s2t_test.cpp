/*
 * Pins down the text form of tables, in which writing keeps more than reading gives back: nested
 * tables can be written, but entries without a key are not read.
 */
#include "core/s2t.h"

#include <gtest/gtest.h>

namespace quimbly::S2T {
namespace {

TEST(S2T, WritesListsRecordsAndNestedTables) {
    EXPECT_EQ(tableToString(List{1.0, 2.0, true}), "{1, 2, true}");
    EXPECT_EQ(tableToString(List{0.1, 1000000.0, "a \"b\""}), R"({0.1, 1000000, "a "b""})");
    EXPECT_EQ(tableToString(Record{{"n", 5.0}, {"of", List{false, Record{}}}}), "{n=5, of={false, {}}}");
}

TEST(S2T, AFlatRecordSurvivesTheRoundTrip) {
    // "nan" and "5px" must stay text, as only a value that is wholly a number may become one.
    const Record record{{"n", -0.1},    {"huge", 1e308}, {"on", true}, {"off", false},
                        {"who", "nan"}, {"size", "5px"}, {"none", ""}};
    EXPECT_EQ(stringToTable(tableToString(record)), record);
}

TEST(S2T, ReadingDropsPunctuationAndSplitsAtTheFirstEqualsSign) {
    // Quotes go before the value is judged, so "5" comes back as the number 5.
    EXPECT_EQ(stringToTable("{ name = \"Ann Lee\",\n\tsum=a=b, stray, n=\"5\"}"),
              (Record{{"name", "AnnLee"}, {"sum", "a=b"}, {"n", 5.0}}));
}

TEST(S2T, TextWithoutEntriesGivesAnEmptyRecord) {
    for (const char* text : {"", "{}", "{1, 2, true}"}) EXPECT_TRUE(stringToTable(text).empty()) << text;
}

}  // namespace
}  // namespace quimbly::S2T
