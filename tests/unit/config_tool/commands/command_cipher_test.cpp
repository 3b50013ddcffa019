// encipher and decipher: one value, as the file holds it and as the launcher reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(CipherCommands, EnciphersAndDeciphersOneValue) {
    const ToolResult enciphered = RunTool({"encipher", "MSSQL"});
    EXPECT_EQ(enciphered.status, 0);
    EXPECT_EQ(enciphered.out, EncipherHexValue("MSSQL") + "\n");
    EXPECT_EQ(RunTool({"decipher", EncipherHexValue("MSSQL")}).out, "MSSQL\n");
    EXPECT_EQ(RunTool({"decipher", EncipherHexValue("MSSQL")}).err, "");
    EXPECT_EQ(RunTool({"encipher", "--", "-x"}).out, EncipherHexValue("-x") + "\n");
    // A lone "-" is a text, no option.
    EXPECT_EQ(RunTool({"encipher", "-"}).out, EncipherHexValue("-") + "\n");
    // Done all the same, with a word: no record holds a line end, and an
    // empty field reads as the line feed after it.
    const ToolResult lines = RunTool({"encipher", "A\nB"});
    EXPECT_EQ(lines.out, EncipherHexValue("A\nB") + "\n");
    EXPECT_EQ(lines.err, "vestropa-config: warning: the text holds a line end, which no record's value can hold\n");
    const ToolResult empty = RunTool({"decipher", ""});
    EXPECT_EQ(empty.out, RunTool({"decipher", "\n"}).out);
    EXPECT_EQ(empty.err,
              "vestropa-config: warning: the value field is empty: the launcher reads the line feed after it as the "
              "value, which deciphers to meaningless bytes\n");
    // The empty text is a block of zero bytes, which deciphers to it again.
    EXPECT_EQ(RunTool({"decipher", RunTool({"encipher", ""}).out.substr(0, 16)}).out, "\n");

    // A value as it is, as get prints it, whatever it holds; shell-quoted
    // only with --quote.
    const std::string tab = EncipherHexValue("A\tB");
    EXPECT_EQ(RunTool({"decipher", tab}).out, "A\tB\n");
    EXPECT_EQ(RunTool({"decipher", "--quote", tab}).out, QuoteText("A\tB") + "\n");
    EXPECT_EQ(RunTool({"decipher", "--quote", EncipherHexValue("MSSQL")}).out, "MSSQL\n");

    // Read the launcher's way all the same, but never without a word; with
    // --quote, bytes that are no text never raw on the terminal.
    for (const auto& [hex, warning] :
         {std::pair{"9436e252931294eb", "lower-case"}, std::pair{"0123456789abcdef", "lower-case"},
          std::pair{"123", "3 characters long, no whole number of 16-character blocks"},
          std::pair{"9436E252931294EBFF", "18 characters long"}, std::pair{"MSSQL", "not hexadecimal"}}) {
        const ToolResult result = RunTool({"decipher", "--quote", hex});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.err.find(warning), std::string::npos) << hex << ": " << result.err;
        EXPECT_TRUE(IsPlainText(result.out.substr(0, result.out.size() - 1))) << hex << ": " << result.out;
    }
}

}  // namespace
