#include <gtest/gtest.h>

#include <string>

#include "text_quoting.h"

namespace {

using namespace std::string_literals;

TEST(TextQuoting, EscapesEveryByteThatCouldBeMisread) {
    const struct {
        std::string text;
        std::string quoted;
        std::string json;
    } rows[] = {
        {"MSSQL", R"("MSSQL")", R"("MSSQL")"},
        {"", R"("")", R"("")"},
        {"a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")"},
        {"\n\r\t", R"("\n\r\t")", R"("\n\r\t")"},
        {"\x1A\x01\x7F"s, R"("\x1A\x01\x7F")",
         R"("\u001A\u0001)"
         "\x7F\""},
        {"\0"s, R"("\x00")", R"("\u0000")"},
        {"\xE4\xFF", R"("\xE4\xFF")", R"("\u00E4\u00FF")"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(QuoteText(row.text), row.quoted);
        EXPECT_EQ(JsonString(row.text), row.json);
    }
}

TEST(TextQuoting, JoinsMembersWithCommas) {
    std::string json = "{";
    AppendJsonMember(&json, "a", "1");
    std::string list = "[";
    AppendJsonElement(&list, "true");
    AppendJsonElement(&list, JsonString("x"));
    AppendJsonMember(&json, "b\"", list + "]");
    // The nested list is passed as already-built JSON text, so it is inserted without being quoted
    // again.
    EXPECT_EQ(json + "}", R"({"a":1,"b\"":[true,"x"]})");
}

}  // namespace
