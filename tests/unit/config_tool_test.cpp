// vestropa-config's commands, run in-process on small files.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hex_value.h"
#include "record_lookup.h"
#include "temp_tree.h"
#include "tool.h"

namespace {

namespace fs = std::filesystem;

struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

ToolResult RunTool(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunConfigTool(arguments, out, err);
    return {status, out.str(), err.str()};
}

// A product's file with CR LF line ends: the database system is the third record.
std::string SampleFile(const std::string& dbSystem) {
    return ";GENERAL;\r\n1;LANGUAGE;" + EncipherHexValue("DE") + "\r\n;GENERAL;\r\n2;INSTALL_DIR;" +
           EncipherHexValue("C:\\VESTROPA") + "\r\n;DATABASE;\r\n3;DB_SYSTEM;" + EncipherHexValue(dbSystem) +
           "\r\n;DATABASE;\r\n4;DB_NAME;" + EncipherHexValue("KALV") + "\r\n";
}

std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(ConfigTool, WrongUsageEndsWithStatusTwo) {
    const std::vector<std::vector<std::string>> lists = {
        {},
        {"bogus"},
        {"show"},
        {"show", "a", "b"},
        {"show", "a", "--key", "K"},
        {"get", "f", "--number"},
        {"get", "f", "--number", "1x"},
        {"get", "f", "--number", "4294967296"},
        {"set", "f"},
        {"set", "f", "--color", "x", "V"},
        {"encipher"},
        {"decipher", "a", "b"},
    };
    for (const auto& arguments : lists) {
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(result.err.rfind("vestropa-config: ", 0), 0u) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ConfigTool, TellsItsVersionAndHelp) {
    EXPECT_EQ(RunTool({"--version"}).out, "vestropa-config " VESTROPA_VERSION "\n");
    const ToolResult help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"explain", "show", "get", "set", "encipher", "decipher"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
}

TEST(ConfigTool, EnciphersAndDeciphersOneValue) {
    const ToolResult enciphered = RunTool({"encipher", "MSSQL"});
    EXPECT_EQ(enciphered.status, 0);
    EXPECT_EQ(enciphered.out, EncipherHexValue("MSSQL") + "\n");
    EXPECT_EQ(RunTool({"decipher", EncipherHexValue("MSSQL")}).out, "MSSQL\n");
    EXPECT_EQ(RunTool({"encipher", "--", "-x"}).out, EncipherHexValue("-x") + "\n");
    // The empty text is a block of zero bytes, which deciphers to it again.
    EXPECT_EQ(RunTool({"decipher", RunTool({"encipher", ""}).out.substr(0, 16)}).out, "\n");

    const ToolResult lower = RunTool({"decipher", "9436e252931294eb"});
    EXPECT_EQ(lower.status, 0);
    EXPECT_NE(lower.err.find("not upper-case hexadecimal"), std::string::npos);
}

TEST(ConfigTool, GetsTheValueTheLookupTakes) {
    TempTree tree;
    const std::string file = tree.Write("kalverion.ini", SampleFile("MSSQL")).string();
    const struct {
        std::vector<std::string> options;
        std::string value;
    } rows[] = {
        {{}, "MSSQL"},
        {{"--key", "DB_NAME"}, "KALV"},
        {{"--section", "GENERAL"}, "DE"},
        {{"--number", "2"}, "C:\\VESTROPA"},
        // The criteria are alternatives: the first record with any of them.
        {{"--key", "DB_NAME", "--number", "1"}, "DE"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"get", file};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.value + "\n") << testing::PrintToString(row.options);
    }
    const ToolResult none = RunTool({"get", file, "--key", "NONE"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "vestropa-config: " + file + ": no record matches section \"\", key \"NONE\" or number 0\n");
    const ToolResult missing = RunTool({"get", (tree / "missing.ini").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vestropa-config: " + (tree / "missing.ini").string() + ": cannot be opened or read\n");
}

TEST(ConfigTool, SetChangesOneEntryLineAndTheLauncherReadsItBack) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const ToolResult result = RunTool({"set", file.string(), "ORACLE"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "lines 5,6: value set, replaced\n");

    std::string expected = SampleFile("MSSQL");
    expected.replace(expected.find(EncipherHexValue("MSSQL")), EncipherHexValue("MSSQL").size(),
                     EncipherHexValue("ORACLE"));
    EXPECT_EQ(ReadFileBytes(file), expected);
    LookupRecordValue("", "DB_SYSTEM", 0, file.string().c_str());
    EXPECT_STREQ(ConfigRecord.value, "ORACLE");
    EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});

    ASSERT_EQ(RunTool({"set", file.string(), "--key", "DB_NAME", "OTHER"}).status, 0);
    EXPECT_EQ(RunTool({"get", file.string(), "--key", "DB_NAME"}).out, "OTHER\n");
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");
}

TEST(ConfigTool, RefusedSetLeavesTheFileByteForByte) {
    TempTree tree;
    const std::string before = SampleFile("MSSQL") + ";LAST;\r\n9;NO_LINE_END;" + EncipherHexValue("X");
    const fs::path file = tree.Write("kalverion.ini", before);
    const struct {
        std::vector<std::string> arguments;
        const char* reason;
    } rows[] = {
        {{"set", file.string(), std::string(200, 'V')}, "too long"},
        {{"set", file.string(), "A\nB"}, "line break"},
        {{"set", file.string(), "--key", "NONE", "--number", "7", "V"}, "no record matches"},
        {{"set", file.string(), "--key", "NO_LINE_END", "--number", "7", "V"}, "no line end"},
        {{"set", (tree / "missing.ini").string(), "V"}, "cannot be opened"},
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 1) << row.reason;
        EXPECT_EQ(result.err.rfind("vestropa-config: " + row.arguments[1] + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(row.reason), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(file), before) << row.reason;
        EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

TEST(ConfigTool, ShowsEveryRecordAsTextAndJson) {
    TempTree tree;
    const std::string file = tree.Write("kalverion.ini", SampleFile("MSSQL") + ";ODD;\r\n").string();
    const ToolResult text = RunTool({"show", file});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("lines 5,6: number 3, section \"DATABASE\", key \"DB_SYSTEM\", value \"MSSQL\"  <- the "
                            "launcher's record\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("note: line 9 is never examined"), std::string::npos) << text.out;

    const ToolResult json = RunTool({"show", file, "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(
        json.out.find(R"({"headLine":3,"entryLine":4,"number":2,"section":"GENERAL","key":"INSTALL_DIR","valueHex":")" +
                      EncipherHexValue("C:\\VESTROPA") + R"(","value":"C:\\VESTROPA","takenByLauncher":false})"),
        std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(R"("notes":[{"line":9,"text":"line 9 is never examined)"), std::string::npos) << json.out;
}

}  // namespace
