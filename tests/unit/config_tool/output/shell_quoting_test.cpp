#include <gtest/gtest.h>

#include <string>

#include "json_writer.h"
#include "shell_quoting.h"

namespace {

using namespace std::string_literals;

TEST(ShellQuoting, QuotesForEachShellAndForJson) {
    const struct {
        std::string text;
        std::string posix;
        std::string windows;
        std::string json;
    } rows[] = {
        {"MSSQL", "'MSSQL'", R"("MSSQL")", R"("MSSQL")"},
        {"", "''", R"("")", R"("")"},
        // Backslashes stand as they are; only JSON escapes them.
        {R"(..\..\Files\kalverion.ini)", R"('..\..\Files\kalverion.ini')", R"("..\..\Files\kalverion.ini")",
         R"("..\\..\\Files\\kalverion.ini")"},
        {R"(it's "x")", R"('it'\''s "x"')", R"("it's \"x\"")", R"("it's \"x\"")"},
        // Before a quote, and at the end, the Windows runtime wants them doubled.
        {R"(a\"b\)", R"('a\"b\')", R"("a\\\"b\\")", R"("a\\\"b\\")"},
        {"$HOME `x` *", "'$HOME `x` *'", R"("$HOME `x` *")", R"("$HOME `x` *")"},
        // UTF-8 is text: it stands as it is, in JSON too.
        {"M\xC3\xBCller \xE2\x82\xAC"
         "5 \xCE\xA9 \xF0\x9F\x98\x80",
         "'M\xC3\xBCller \xE2\x82\xAC"
         "5 \xCE\xA9 \xF0\x9F\x98\x80'",
         "\"M\xC3\xBCller \xE2\x82\xAC"
         "5 \xCE\xA9 \xF0\x9F\x98\x80\"",
         "\"M\xC3\xBCller \xE2\x82\xAC"
         "5 \xCE\xA9 \xF0\x9F\x98\x80\""},
        // Control characters, C1 included, are escaped byte by byte.
        {"a\nb\t\x1A\x7F", R"('a'$'\x0A''b'$'\x09\x1A\x7F')", R"("a\x0Ab\x09\x1A\x7F")", R"("a\nb\t\u001A\u007F")"},
        {"\0"s, R"($'\x00')", R"("\x00")", R"("\u0000")"},
        {"\xC2\x85", R"($'\xC2\x85')", R"("\xC2\x85")", R"("\u0085")"},
        // A no-break space (U+00A0) is the first character after them.
        {"\xC2\xA0", "'\xC2\xA0'", "\"\xC2\xA0\"", "\"\xC2\xA0\""},
        // An escape ends a run of backslashes: none is doubled before the quote.
        {"a\\\x01", R"('a\'$'\x01')", R"("a\\x01")", R"("a\\\u0001")"},
        // Bytes that are no UTF-8: a Latin-1 byte, a cut sequence, a lone
        // surrogate, an overlong "/".
        {"M\xFCller", R"('M'$'\xFC''ller')", R"("M\xFCller")", R"("M\uDCFCller")"},
        {"\xE2\x82", R"($'\xE2\x82')", R"("\xE2\x82")", R"("\uDCE2\uDC82")"},
        {"\xED\xA0\x80", R"($'\xED\xA0\x80')", R"("\xED\xA0\x80")", R"("\uDCED\uDCA0\uDC80")"},
        {"\xED\xBF\xBF", R"($'\xED\xBF\xBF')", R"("\xED\xBF\xBF")", R"("\uDCED\uDCBF\uDCBF")"},
        {"\xC0\xAF", R"($'\xC0\xAF')", R"("\xC0\xAF")", R"("\uDCC0\uDCAF")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(QuoteTextFor(row.text, CommandLineConventions::kPosix), row.posix);
        EXPECT_EQ(QuoteTextFor(row.text, CommandLineConventions::kWindows), row.windows);
        EXPECT_EQ(JsonString(row.text), row.json);
    }
}

TEST(ShellQuoting, PlainTextIsUtf8WithoutControlCharacters) {
    EXPECT_TRUE(IsPlainText(""));
    EXPECT_TRUE(IsPlainText("C:\\VESTROPA \xE2\x82\xAC"));
    EXPECT_FALSE(IsPlainText("a\n"));
    EXPECT_FALSE(IsPlainText("M\xFCller"));
    EXPECT_FALSE(IsPlainText("\xC2\x85"));
}

}  // namespace
