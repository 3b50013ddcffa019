// get: the value of the record the administrator selects, and the warnings that go with it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_tool/output/display_text.h"
#include "tests/unit/config_tool/commands/tool_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(GetCommand, GetsTheRecordTheAdministratorMeans) {
    TempTree tree;
    const std::string file = tree.Write("kalverion.ini", SampleFile("MSSQL")).string();
    const struct {
        std::vector<std::string> options;
        std::string value;
    } rows[] = {
        {{}, "MSSQL"},
        {{"--key", "DB_NAME"}, "KALV"},
        {{"--key=DB_NAME"}, "KALV"},
        {{"--section", "GENERAL"}, "DE"},
        // Every field given must match: not the launcher's record, which
        // number 0 or the empty section would match in the lookup.
        {{"--number", "4"}, "KALV"},
        {{"--number=2"}, "C:\\VESTROPA"},
        {{"--section", "GENERAL", "--key", "INSTALL_DIR"}, "C:\\VESTROPA"},
        // The product's lookup: alternatives, those left out at "",
        // DB_SYSTEM and 0.
        {{"--lookup", "--number", "4"}, "MSSQL"},
        {{"--lookup", "--key", "DB_NAME", "--number", "1"}, "DE"},
        {{"--lookup"}, "MSSQL"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"get", file};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.value + "\n") << testing::PrintToString(row.options);
        EXPECT_EQ(result.err, "");
    }
    const struct {
        std::vector<std::string> options;
        std::string reason;
    } misses[] = {
        {{"--key", "NONE"}, Shell("no record with key 'NONE'\n")},
        {{"--key", "db_name"}, Shell("no record with key 'db_name'; key 'DB_NAME' exists")},
        {{"--section", "General", "--number", "1"},
         Shell("no record with section 'General' and number 1; section 'GENERAL'")},
        {{"--section", "GENERAL", "--number", "3"}, Shell("no record with section 'GENERAL' and number 3\n")},
        {{"--lookup", "--section", "X", "--key", "Y", "--number", "9"},
         Shell("no record matches section 'X', key 'Y' or number 9")},
    };
    for (const auto& miss : misses) {
        std::vector<std::string> arguments = {"get", file};
        arguments.insert(arguments.end(), miss.options.begin(), miss.options.end());
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("vestropa-config: " + file + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(miss.reason), std::string::npos) << result.err;
        arguments.push_back("--json");
        const ToolResult json = RunTool(arguments);
        EXPECT_EQ(json.status, 1);
        EXPECT_EQ(json.out.rfind(R"({"error":{"kind":"noRecord",)", 0), 0u) << json.out;
    }
}

TEST(GetCommand, GetWarnsWhenTheValueIsNotWhatAUsableFileHolds) {
    TempTree tree;
    // The value as the launcher deciphers `field`, as get prints it.
    const auto deciphered = [](const std::string& field) {
        std::string plain(PlainTextCapacity(field.size()), '\0');
        DecipherHexValue(field.c_str(), plain.data(), kValueKey);
        plain.erase(plain.find('\0'));  // as the lookup gives it: up to the first zero byte
        // On Windows the text of the ANSI code page those bytes are.
        return FileTextForDisplay(plain);
    };
    const struct {
        std::string file;
        std::string output;
        std::string warning;
        std::string key = "DB_SYSTEM";
    } rows[] = {
        {";D;\n3;DB_SYSTEM;MSSQL\n", deciphered("MSSQL") + "\n", "line 2: the value is not hexadecimal"},
        {";D;\n3;DB_SYSTEM;" + EncipherHexValue("A/B") + "\n", "A/B\n", "line 2: the database system holds"},
        {";D;\n3;DB_SYSTEM;\n", deciphered("\n") + "\n", "line 2: the value field is empty"},
        // get prints a value as it is, whatever it holds; the warning tells
        // what it holds, and no more than it can know.
        {";D;\n3;DB_NAME;" + EncipherHexValue("tab\tx") + "\n", "tab\tx\n",
         "line 2: the value deciphers to text with control characters", "DB_NAME"},
    };
    for (const auto& row : rows) {
        const std::string file = tree.Write("kalverion.ini", row.file).string();
        const ToolResult result = RunTool({"get", file, "--key", row.key});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.err.find(": warning: " + row.warning), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("enciphered"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, row.output);
    }
    const std::string file = tree.Write("kalverion.ini", SampleFile("MSSQL")).string();
    const ToolResult json = RunTool({"get", file, "--key", "INSTALL_DIR", "--json"});
    EXPECT_EQ(json.out, R"({"record":{"headLine":3,"entryLine":4,"number":2,"section":"GENERAL","key":"INSTALL_DIR",)"
                        R"("hexValue":")" +
                            EncipherHexValue("C:\\VESTROPA") +
                            R"(","value":"C:\\VESTROPA","masked":false,"launchersRecord":false},"notes":[]})" + "\n");
    // The warning is a note of its kind.
    const std::string plain = tree.Write("kalverion.ini", ";D;\n3;DB_SYSTEM;MSSQL\n").string();
    const ToolResult warned = RunTool({"get", plain, "--json"});
    EXPECT_NE(
        warned.out.find(
            R"("notes":[{"kind":"valueField","line":2,"lastLine":2,"count":1,"problem":{"kind":"notHexadecimal"},)"),
        std::string::npos)
        << warned.out;
}

// A record that looks meant to be the launcher's, where the launcher reads
// an earlier one: get says which, as set does.
TEST(GetCommand, WarnsWhenTheLauncherReadsAnEarlierRecord) {
    TempTree tree;
    const std::string file =
        tree.Write("kalverion.ini", ";A;\n0;OTHER;" + EncipherHexValue("X") + "\n" + SampleFile("MSSQL")).string();
    const ToolResult text = RunTool({"get", file, "--key", "DB_SYSTEM"});
    EXPECT_EQ(text.out, "MSSQL\n");
    // The sentence is output's (value_output_test): here, that it is told.
    EXPECT_EQ(text.err.rfind("vestropa-config: " + file + ": warning: the launcher reads lines 1,2: ", 0), 0u)
        << text.err;
    const ToolResult json = RunTool({"get", file, "--key", "DB_SYSTEM", "--json"});
    EXPECT_NE(json.out.find(R"("notes":[{"kind":"earlierLaunchersRecord","line":1,)"), std::string::npos) << json.out;
    // Nothing to say of a record that does not look meant to be the
    // launcher's, nor of the launcher's own.
    EXPECT_EQ(RunTool({"get", file, "--key", "DB_NAME"}).err, "");
    EXPECT_EQ(RunTool({"get", file}).err, "");
}

// The file's values are bytes of the ANSI code page on Windows and bytes as
// they are on POSIX: shown, and taken by set, as that text.
TEST(GetCommand, ValuesAreTextOfTheFilesCodePage) {
    TempTree tree;
    const std::string euro = "\x80";  // code page 1252
    const fs::path file = tree.Write("kalverion.ini", ";U;\n1;USER;" + EncipherHexValue(euro + "5") + "\n");
    const ToolResult json = RunTool({"get", file.string(), "--number", "1", "--json"});
#ifdef _WIN32
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
    const std::string utf8Euro = "\xE2\x82\xAC";
    EXPECT_NE(json.out.find("\"value\":\"" + utf8Euro + "5\""), std::string::npos) << json.out;
    // A euro sign given to set is the byte 0x80 in the file; a character
    // the code page lacks is refused, never replaced by a look-alike.
    ASSERT_EQ(RunTool({"set", file.string(), "--number", "1", utf8Euro + "6"}).status, 0);
    EXPECT_NE(ReadFileBytes(file).find(EncipherHexValue(euro + "6")), std::string::npos);
    const std::string before = ReadFileBytes(file);
    const ToolResult omega = RunTool({"set", file.string(), "--number", "1", "\xCE\xA9mega"});
    EXPECT_EQ(omega.status, 1);
    EXPECT_NE(omega.err.find("code page lacks"), std::string::npos) << omega.err;
    EXPECT_EQ(ReadFileBytes(file), before);
#else
    // A byte that is no UTF-8 keeps its number, told apart from characters.
    EXPECT_NE(json.out.find(R"("value":"\uDC805")"), std::string::npos) << json.out;
    EXPECT_EQ(RunTool({"get", file.string(), "--number", "1"}).out,
              "\x80"
              "5\n");
#endif
}

}  // namespace

// --line selects the second of two records of the same section and key,
// which no field can: get, set and remove alike.
TEST(GetCommand, SelectsARecordByItsHeadLine) {
    TempTree tree;
    const std::string first = ";S;\n1;K;" + EncipherHexValue("A") + "\n";
    const fs::path file = tree.Write("kalverion.ini", first + ";S;\n1;K;" + EncipherHexValue("B") + "\n");
    EXPECT_EQ(RunTool({"get", file.string(), "--key", "K"}).out, "A\n");
    EXPECT_EQ(RunTool({"get", file.string(), "--line", "3"}).out, "B\n");
    EXPECT_EQ(RunTool({"set", file.string(), "--line", "3", "C"}).status, 0);
    EXPECT_EQ(RunTool({"get", file.string(), "--line", "3"}).out, "C\n");
    const ToolResult miss = RunTool({"get", file.string(), "--line", "2"});
    EXPECT_EQ(miss.status, 1);
    EXPECT_NE(miss.err.find("no record with its head line on line 2"), std::string::npos) << miss.err;
    EXPECT_EQ(RunTool({"get", file.string(), "--line", "0"}).status, 2);
    EXPECT_EQ(RunTool({"remove", file.string(), "--line", "3"}).status, 0);
    EXPECT_EQ(ReadFileBytes(file), first);
}
