#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/shell_quoting.h"
#include "config_tool/output/text_pieces.h"
#include "tests/support/test_seed.h"
#include "tests/support/windows_command_line_split.h"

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
        // For cmd a quote stands between the groups as \^": cmd's quoting
        // stays as it was, and a blank after it stays inside the argument
        // (msvcrt ends a group at a doubled quote, "", and splits there).
        {R"(it's "x")", R"('it'\''s "x"')", R"("it's "\^""x"\^")", R"("it's \"x\"")"},
        {R"(a" b)", R"('a" b')", R"("a"\^"" b")", R"("a\" b")"},
        {R"("")", R"('""')", R"(\^"\^")", R"("\"\"")"},
        // Backslashes before a group's closing quote are doubled, those
        // inside it not; the runtime halves them before a quote.
        {R"(a\"b\)", R"('a\"b\')", R"("a\\"\^""b\\")", R"("a\\\"b\\")"},
        {R"(\\server\share\)", R"('\\server\share\')", R"("\\server\share\\")", R"("\\\\server\\share\\")"},
        // cmd expands %NAME% inside quotes too: ^% between the groups stops it.
        {"%PATH%", "'%PATH%'", R"(^%"PATH"^%)", R"("%PATH%")"},
        {R"(50% a\%)", R"('50% a\%')", R"("50"^%" a\\"^%)", R"("50% a\\%")"},
        // cmd's own characters are plain inside a group.
        {"a&b|c<d>e^f(g)!", "'a&b|c<d>e^f(g)!'", R"("a&b|c<d>e^f(g)!")", R"("a&b|c<d>e^f(g)!")"},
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
        // Control characters, C1 included, are escaped byte by byte for
        // POSIX shells. No cmd line can hold one: for cmd each is named, and
        // the note says the text cannot be typed (an escape such as \x0A
        // would be taken as its four characters).
        {"a\nb\t\x1A\x7F", R"('a'$'\x0A''b'$'\x09\x1A\x7F')",
         R"("a" + U+000A + "b" + U+0009 + U+001A + U+007F (cannot be typed on a cmd line))", R"("a\nb\t\u001A\u007F")"},
        {"\0"s, R"($'\x00')", "U+0000 (cannot be typed on a cmd line)", R"("\u0000")"},
        {"\xC2\x85", R"($'\xC2\x85')", "U+0085 (cannot be typed on a cmd line)", R"("\u0085")"},
        // A no-break space (U+00A0) is the first character after them.
        {"\xC2\xA0", "'\xC2\xA0'", "\"\xC2\xA0\"", "\"\xC2\xA0\""},
        // An escape ends a run of backslashes: none is doubled before the
        // quote for POSIX; for cmd the group closes before the name.
        {"a\\\x01", R"('a\'$'\x01')", R"("a\\" + U+0001 (cannot be typed on a cmd line))", R"("a\\\u0001")"},
        // Bytes that are no UTF-8: a Latin-1 byte, a cut sequence, a lone
        // surrogate (on Windows the WTF-8 of a lone UTF-16 unit, named as
        // such), an overlong "/".
        {"M\xFCller", R"('M'$'\xFC''ller')", R"("M" + byte 0xFC + "ller" (cannot be typed on a cmd line))",
         R"("M\uDCFCller")"},
        {"\xE2\x82", R"($'\xE2\x82')", "byte 0xE2 + byte 0x82 (cannot be typed on a cmd line)", R"("\uDCE2\uDC82")"},
        {"\xED\xA0\x80", R"($'\xED\xA0\x80')", "U+D800 (cannot be typed on a cmd line)", R"("\uDCED\uDCA0\uDC80")"},
        {"\xED\xBF\xBF", R"($'\xED\xBF\xBF')", "U+DFFF (cannot be typed on a cmd line)", R"("\uDCED\uDCBF\uDCBF")"},
        {"\xC0\xAF", R"($'\xC0\xAF')", "byte 0xC0 + byte 0xAF (cannot be typed on a cmd line)", R"("\uDCC0\uDCAF")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.text));
        EXPECT_EQ(QuoteTextFor(row.text, CommandLineConventions::kPosix), row.posix);
        EXPECT_EQ(QuoteTextFor(row.text, CommandLineConventions::kWindows), row.windows);
        EXPECT_EQ(JsonString(row.text), row.json);
    }
}

// What cmd hands a program of the line typed at its prompt, as far as
// quoting goes: outside double quotes ^ makes the next character plain and
// goes, and each other " toggles the quoting. A character cmd would take as
// its own (& | < > ( ) outside quotes), a %NAME% it could expand (one whose
// name does not end in the ^ no variable's name ends in), or a quoting left
// open after the text fails the test.
std::string CmdHandsOver(const std::string& line, bool expandsVariables = true) {
    for (std::size_t at = expandsVariables ? line.find('%') : std::string::npos; at != std::string::npos;) {
        const std::size_t next = line.find('%', at + 1);
        if (next == std::string::npos) break;
        EXPECT_EQ(line[next - 1], '^') << "cmd may expand " << line.substr(at, next - at + 1) << " in " << line;
        at = next;
    }
    std::string handed;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && line[i] == '^' && i + 1 < line.size()) {
            ++i;
        } else if (!quoted && std::strchr("&|<>()", line[i]) != nullptr) {
            ADD_FAILURE() << "cmd takes " << line[i] << " as its own in " << line;
        }
        handed += line[i];
    }
    EXPECT_FALSE(quoted) << "cmd's quoting is left open after " << line;
    return handed;
}

// The Windows quoting, typed at cmd's prompt as an argument between two
// others, reaches the program's runtime (msvcrt's splitting) as the text.
TEST(ShellQuoting, CmdAndTheRuntimeReadTheWindowsQuotingBack) {
    std::vector<std::string> texts = {"",          "\"", "\"\"",  " \" ",      "a\" b",   "\\\"",      "a\\\\\" b\\",
                                      "%PATH%",    "%%", "^%x^%", "a&b|c<>()", "^\"&\"^", "C:\\x y\\", "M\xC3\xBCller",
                                      "\\\\s\\x\\"};
    std::mt19937 random(TestSeed("CmdAndTheRuntimeReadTheWindowsQuotingBack"));
    const std::string letters[] = {"a", " ", "\"", "\\", "%", "^", "&", "<", "|", "(", "!", "\xC3\xBC"};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (std::size_t length = random() % 12; length > 0; --length) text += letters[random() % std::size(letters)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const std::string quoted = QuoteTextFor(text, CommandLineConventions::kWindows);
        SCOPED_TRACE(testing::PrintToString(text) + " quoted " + quoted);
        const WindowsArguments expected = {"x", text, "y"};
        EXPECT_EQ(SplitWindowsCommandLine(CmdHandsOver("x " + quoted + " y")), expected);
    }
}

// The batch-file form, written into a batch file: cmd first makes each %%
// a % (and expands variables, which it does not do again), then reads the
// line as at its prompt.
TEST(ShellQuoting, ABatchFileReadsItsFormBack) {
    std::vector<std::string> texts = {"50%off", "%PATH%", "%%", "^%x^%", "a\" %b% \"", "%\\", ""};
    std::mt19937 random(TestSeed("ABatchFileReadsItsFormBack"));
    const std::string letters[] = {"a", " ", "\"", "\\", "%", "^", "&", "!"};
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        for (std::size_t length = random() % 10; length > 0; --length) text += letters[random() % std::size(letters)];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const std::string quoted = QuoteTextForBatchFile(text);
        SCOPED_TRACE(testing::PrintToString(text) + " quoted " + quoted);
        std::string line = "x " + quoted + " y";
        for (std::size_t at = line.find('%'); at != std::string::npos; at = line.find('%', at + 1)) {
            ASSERT_EQ(line[at + 1], '%') << "a lone % in a batch file starts a variable";
            line.erase(at, 1);
        }
        const WindowsArguments expected = {"x", text, "y"};
        EXPECT_EQ(SplitWindowsCommandLine(CmdHandsOver(line, false)), expected);
    }
    EXPECT_EQ(QuoteValueFor("50%off", CommandLineConventions::kWindows), R"("50"^%"off" (in a batch file: "50%%off"))");
    EXPECT_EQ(QuoteValueFor("50%off", CommandLineConventions::kPosix), "'50%off'");
    EXPECT_EQ(QuoteValueFor("MSSQL", CommandLineConventions::kWindows), R"("MSSQL")");
}

TEST(ShellQuoting, NamesACharacterByItsCodePoint) {
    EXPECT_EQ(CodePointText(0x0A), "U+000A");
    EXPECT_EQ(CodePointText(0x3A9), "U+03A9");
    EXPECT_EQ(CodePointText(0xFFFF), "U+FFFF");
    EXPECT_EQ(CodePointText(0x1F600), "U+1F600");
    EXPECT_EQ(CodePointText(0x10FFFF), "U+10FFFF");
    // In place of one a message's code page lacks.
    EXPECT_EQ(LackingCharacterText(0x1F600), "[U+1F600]");
}

TEST(ShellQuoting, PlainTextIsUtf8WithoutControlCharacters) {
    EXPECT_TRUE(IsPlainText(""));
    EXPECT_TRUE(IsPlainText("C:\\VESTROPA \xE2\x82\xAC"));
    EXPECT_FALSE(IsPlainText("a\n"));
    EXPECT_FALSE(IsPlainText("M\xFCller"));
    EXPECT_FALSE(IsPlainText("\xC2\x85"));
}

}  // namespace
