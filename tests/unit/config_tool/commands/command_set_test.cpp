// set: the selected record's value changed, what it says, and what it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/record_lookup.h"
#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(SetCommand, SetChangesTheSelectedRecordAndSaysWhatItDid) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const ToolResult result = RunTool({"set", file.string(), "ORACLE"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The whole report is compared: the record, the old and the new value, the program before and
    // after, and how the file was written.
    EXPECT_EQ(result.out,
              Shell("record: lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM' (the launcher's record)\n"
                    "old value: 'MSSQL'\nnew value: 'ORACLE'\n"
                    "the launcher starts: 'VESTROPA_ORACLE.EXE' (before: 'VESTROPA_SQLSERVER.EXE')\n"
                    "value set: replaced (a replacement took the old one's place)\n"));

    std::string expected = SampleFile("MSSQL");
    // The expected bytes are the sample with only the enciphered MSSQL field swapped for ORACLE's,
    // so every other byte must stay as it was.
    expected.replace(expected.find(EncipherHexValue("MSSQL")), EncipherHexValue("MSSQL").size(),
                     EncipherHexValue("ORACLE"));
    EXPECT_EQ(ReadFileBytes(file), expected);
    // The library lookup from config/record_lookup.h reads the file apart from the tool and must
    // find ORACLE in ConfigRecord.
    LookupRecordValue("", "DB_SYSTEM", 0, file.string().c_str());
    EXPECT_STREQ(ConfigRecord.value, "ORACLE");
    EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});

    // Each selector reaches its own record and no other.
    const struct {
        std::vector<std::string> options;
        std::string value;
        // Options for get that reach the same record by another selector, so each write is read
        // back by a different route.
        std::vector<std::string> check;  // get options that must read `value` afterwards
    } rows[] = {
        {{"--number", "4"}, "KALV2", {"--key", "DB_NAME"}},
        {{"--section", "GENERAL", "--key", "INSTALL_DIR"}, "D:\\VESTROPA", {"--number", "2"}},
        {{"--key=LANGUAGE"}, "EN", {"--number", "1"}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments = {"set", file.string()};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back(row.value);
        const ToolResult set = RunTool(arguments);
        ASSERT_EQ(set.status, 0) << set.err;
        // None of these records is the launcher's, so the report must not mention the launcher at
        // all.
        EXPECT_EQ(set.out.find("the launcher"), std::string::npos) << set.out;
        std::vector<std::string> get = {"get", file.string()};
        get.insert(get.end(), row.check.begin(), row.check.end());
        EXPECT_EQ(RunTool(get).out, row.value + "\n");
    }
    // After the three sets the launcher's record still holds ORACLE, so none of the selectors
    // touched it.
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");

    // The mapping is case-sensitive, and set says so.
    const ToolResult lower = RunTool({"set", file.string(), "mssql"});
    // The lower-case value goes straight into the program name; this run's status is not checked
    // here.
    EXPECT_NE(lower.out.find(Shell("the launcher starts: 'VESTROPA_mssql.EXE'")), std::string::npos) << lower.out;

    // "--" puts MSSQL after the end of the options. The JSON gives the old value mssql with its
    // hex form, and the programs after and before: MSSQL maps to SQLSERVER, mssql does not.
    const ToolResult json = RunTool({"set", file.string(), "--json", "--", "MSSQL"});
    EXPECT_EQ(json.out, R"({"record":{"headLine":5,"entryLine":6,"number":3,"section":"DATABASE","key":"DB_SYSTEM",)"
                        R"("hexValue":")" +
                            EncipherHexValue("mssql") +
                            R"(","value":"mssql","masked":false,"launchersRecord":true},"newValue":"MSSQL",)"
                            R"("variantProgram":{"name":"VESTROPA_SQLSERVER.EXE"},)"
                            R"("variantProgramBefore":{"name":"VESTROPA_mssql.EXE"},"result":"replaced",)"
                            R"("dryRun":false,"inPlace":null,"hardLinksKeepingOldValue":0,"notes":[]})"
                            "\n");
}

// A value would land where the file does not show it: refused, naming the
// line that shifts the pairing. The launcher takes lines 1,2 (an empty
// section), and so would set.
TEST(SetCommand, RefusesARecordWhoseLinesPairOtherwiseThanTheyLook) {
    // One tree for both rows; each row writes kalverion.ini again, over the previous file.
    TempTree tree;
    const std::string mssql = EncipherHexValue("MSSQL");
    const struct {
        std::string bytes;
        std::string reason;
    } rows[] = {
        {"\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n",
         "the record the value would go into, lines 1,2, pairs its lines otherwise than they look: line 1 is blank, "
         "yet counts as a line of a record; remove it (or add a line beside it) so that the lines pair as they look, "
         "then set the value; the file is unchanged\n"},
        {";G;\n1;L;" + mssql + "\n\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n",
         "lines 3,4, pairs its lines otherwise "
         "than they look: line 3 is blank"},
    };
    for (const auto& row : rows) {
        const fs::path file = tree.Write("kalverion.ini", row.bytes);
        // As with add, --force does not get past this refusal, and a dry run refuses it too.
        for (const char* dryRun : {"--dry-run", "--force"}) {
            const ToolResult result = RunTool({"set", file.string(), dryRun, "ORACLE"});
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(row.reason), std::string::npos) << result.err;
            EXPECT_EQ(ReadFileBytes(file), row.bytes);
        }
    }
}

// On the launcher's record a value that names no program would make every
// start fail: refused unless asked for. A name that misses the mapping by
// its letter case is a program of its own, with a warning.
TEST(SetCommand, RefusesANameNoProgramHasUnlessAskedFor) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const std::string before = ReadFileBytes(file);
    // "SQL*SERVER" is a refused value only on Windows; elsewhere its place in the list holds "",
    // which repeats the first value.
    const bool windows = kPlatformConventions == CommandLineConventions::kWindows;
    // The values cover an empty value, path separators, a backslash path, and a blank at the end
    // or at the start: on the launcher's record, each one is refused.
    for (const std::string value : {"", "A/B", windows ? "SQL*SERVER" : "", "..\\X", "MSSQL ", " ORACLE"}) {
        SCOPED_TRACE(value);
        const ToolResult refused = RunTool({"set", file.string(), "--", value});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("on the launcher's record, the database system "), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("; --allow-no-program writes it all the same; the file is unchanged"),
                  std::string::npos)
            << refused.err;
        // Every refusal leaves the file exactly as it was.
        EXPECT_EQ(ReadFileBytes(file), before);
    }
    // A blank kept at the end: what this system's launcher would start.
    EXPECT_NE(RunTool({"set", file.string(), "--", "MSSQL "})
                  .err.find("; the launcher here would start " + QuoteText("VESTROPA_MSSQL .EXE")),
              std::string::npos);
    // On POSIX the launcher starts "VESTROPA_SQL*SERVER.EXE" as it stands:
    // written, with Windows' view as a warning.
    if (!windows) {
        // On other systems the name is written as it stands. The warning gives Windows' view,
        // where no program would start.
        const ToolResult written = RunTool({"set", file.string(), "SQL*SERVER"});
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_NE(written.err.find("on Windows the launcher starts no program"), std::string::npos) << written.err;
    }
    // --allow-no-program writes the refused value anyway, and a warning is given on stderr.
    const ToolResult asked = RunTool({"set", file.string(), "--allow-no-program", "A/B"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_NE(asked.err.find(": warning: the database system holds"), std::string::npos) << asked.err;
    EXPECT_EQ(RunTool({"get", file.string()}).out, "A/B\n");
    // Any value on another record.
    EXPECT_EQ(RunTool({"set", file.string(), "--key", "DB_NAME", "A/B"}).status, 0);

    // With --allow-no-program, lower case is written. The warning explains that only upper-case
    // MSSQL maps to SQLSERVER, so 'VESTROPA_mssql.EXE' is the program looked for.
    const ToolResult lower = RunTool({"set", file.string(), "--allow-no-program", "mssql"});
    EXPECT_EQ(lower.status, 0) << lower.err;
    EXPECT_NE(lower.err.find(Shell(": warning: 'mssql' is not MSSQL: the launcher maps MSSQL alone, in upper case, to "
                                   "SQLSERVER, and looks for 'VESTROPA_mssql.EXE'\n")),
              std::string::npos)
        << lower.err;
}

// A value with a control character is a value set may write: it says so,
// get gives it back as it is, and check tells what it sees in it, no more.
TEST(SetCommand, WarnsOfControlCharactersThatGetPrintsAsTheyAre) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    // A tab is written without any option; only a warning on stderr comes with it.
    const ToolResult set = RunTool({"set", file.string(), "--key", "DB_NAME", "tab\tx"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.err.find(": warning: the value holds control characters (a tab, or another byte below 0x20, or "
                           "0x7F): get prints them as they are, show and check escaped\n"),
              std::string::npos)
        << set.err;
    // get gives back the tab as a raw byte and does not escape it.
    EXPECT_EQ(RunTool({"get", file.string(), "--key", "DB_NAME"}).out, "tab\tx\n");
    const ToolResult check = RunTool({"check", file.string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_NE(check.out.find("note: line 8: the value deciphers to text with control characters"), std::string::npos)
        << check.out;
    // check says only what the value deciphers to; the word "enciphered" must not appear in its
    // output.
    EXPECT_EQ(check.out.find("enciphered"), std::string::npos) << check.out;
}

// Characters after the value's blocks, which the launcher does not read,
// go with the field the value replaces: the report names them.
TEST(SetCommand, NamesTheCharactersItDropsAfterTheValue) {
    TempTree tree;
    const std::string mssql = EncipherHexValue("MSSQL");
    // " ;comment" follows the enciphered field on the entry line, before the CR LF.
    const fs::path file = tree.Write("kalverion.ini", ";D;\r\n3;DB_SYSTEM;" + mssql + " ;comment\r\n");
    const ToolResult set = RunTool({"set", file.string(), "MSSQL"});
    EXPECT_EQ(set.status, 0) << set.err;
    // Nine characters: a blank, the ";" and the seven letters of "comment".
    EXPECT_NE(set.out.find("note: the 9 characters " + QuoteText(" ;comment") +
                           " after the old value's blocks, which the launcher does not read, are dropped\n"),
              std::string::npos)
        << set.out;
    EXPECT_NE(set.out.find("value set: replaced"), std::string::npos) << set.out;
    // Only the trailing characters go; the field and the CR LF stay as they were.
    EXPECT_EQ(ReadFileBytes(file), ";D;\r\n3;DB_SYSTEM;" + mssql + "\r\n");
}

// A record that looks meant to be the launcher's, where the launcher reads
// an earlier one: set says which lines it reads.
TEST(SetCommand, SaysWhichRecordTheLauncherReadsInstead) {
    TempTree tree;
    const fs::path file =
        tree.Write("kalverion.ini", ";A;\n0;OTHER;" + EncipherHexValue("X") + "\n" + SampleFile("MSSQL"));
    // The DB_SYSTEM record is still set; only a warning names the lines that the launcher reads
    // instead.
    const ToolResult result = RunTool({"set", file.string(), "--key", "DB_SYSTEM", "ORACLE"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(Shell(": warning: the launcher reads lines 1,2: number 0, section 'A', key 'OTHER', an "
                                    "earlier record, not this one\n")),
              std::string::npos)
        << result.err;
    // A record the launcher has nothing to do with gets no warning at all: stderr is empty.
    EXPECT_EQ(RunTool({"set", file.string(), "--key", "DB_NAME", "N"}).err, "");
}

TEST(SetCommand, SetThatChangesNothingWritesNothing) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    // The FileState snapshot is compared after every row, so even a dry run must not touch the
    // file.
    const FileState before = StateOf(file);
    const struct {
        std::vector<std::string> arguments;
        std::string last;  // the last line of the output
    } rows[] = {
        {{"set", file.string(), "MSSQL"}, "unchanged: the record holds this value already; the file is untouched\n"},
        {{"set", file.string(), "--dry-run", "ORACLE"},
         "dry run: nothing written; it would replace the file (a replacement would take the old one's place)\n"},
        {{"set", file.string(), "--number", "4", "--dry-run", "X"},
         "dry run: nothing written; it would replace the file (a replacement would take the old one's place)\n"},
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        ASSERT_GE(result.out.size(), row.last.size());
        // Only the last line of output is compared; the lines before it vary by row.
        EXPECT_EQ(result.out.substr(result.out.size() - row.last.size()), row.last) << result.out;
        EXPECT_TRUE(StateOf(file) == before) << testing::PrintToString(row.arguments);
    }
    // A dry run words its report in the conditional: "would start".
    EXPECT_NE(RunTool({"set", file.string(), "--dry-run", "ORACLE"})
                  .out.find(Shell("the launcher would start: 'VESTROPA_ORACLE.EXE'")),
              std::string::npos);
}

TEST(SetCommand, SetRefusesAReadOnlyFileUnlessForced) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    // All write bits are taken away, so the file is read-only for everyone.
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(file, writable, fs::perm_options::remove);
    const FileState before = StateOf(file);
    const ToolResult refused = RunTool({"set", file.string(), "ORACLE"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("read-only"), std::string::npos) << refused.err;
    // The refusal leaves the file's state as it was.
    EXPECT_TRUE(StateOf(file) == before);

    // --force writes even to the read-only file.
    const ToolResult forced = RunTool({"set", file.string(), "--force", "ORACLE"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");
    // The protection stays as the administrator set it.
    EXPECT_EQ(fs::status(file).permissions() & writable, fs::perms::none);
    // The owner gets write permission back once the checks are done.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

// A file of two names (hard links): a replacement in its place would take this
// name alone, so set refuses, a dry run too, unless told to part them; then
// this name has the new value, the other the old, and the report says so.
TEST(SetCommand, SetRefusesAFileOfSeveralNamesUnlessToldToPartThem) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const fs::path other = tree / "other.ini";
    std::error_code error;
    // The error_code overload is used, so a filesystem without hard links skips the test instead
    // of throwing.
    fs::create_hard_link(file, other, error);
    if (error) GTEST_SKIP() << "no hard links here: " << error.message();
    const std::vector<std::string> names = {"kalverion.ini", "other.ini"};
    // Both a real run and a dry run are refused the same way, with the same full message.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--dry-run"}}) {
        std::vector<std::string> arguments = {"set", file.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("ORACLE");
        const ToolResult refused = RunTool(arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "vestropa-config: " + file.string() +
                                   ": has 2 names (hard links): set puts a replacement in its place under this name "
                                   "alone, and the other name would keep the old value; nothing written "
                                   "(--break-hard-links sets it so all the same)\n");
        EXPECT_EQ(ReadFileBytes(file), SampleFile("MSSQL"));
        EXPECT_EQ(ReadFileBytes(other), SampleFile("MSSQL"));
        // Both names remain, with no file added beside them.
        EXPECT_EQ(FileNamesIn(tree.root()), names);
    }

    // With --break-hard-links the dry run passes, and the report says that the other link would
    // keep the old value.
    const ToolResult dry = RunTool({"set", file.string(), "--break-hard-links", "--dry-run", "ORACLE"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(
        dry.out.find("\ndry run: nothing written; it would replace the file (a replacement would take the old one's "
                     "place); the file's 1 other hard link would keep the old value\n"),
        std::string::npos)
        << dry.out;
    EXPECT_EQ(ReadFileBytes(file), SampleFile("MSSQL"));
    EXPECT_EQ(FileNamesIn(tree.root()), names);

    const ToolResult parted = RunTool({"set", file.string(), "--break-hard-links", "ORACLE"});
    EXPECT_EQ(parted.status, 0) << parted.err;
    EXPECT_NE(parted.out.find("\nvalue set: replaced (a replacement took the old one's place); the file's 1 other hard "
                              "link keeps the old value\n"),
              std::string::npos)
        << parted.out;
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");
    // The other name keeps the old bytes; only this name got the replacement.
    EXPECT_EQ(ReadFileBytes(other), SampleFile("MSSQL"));
    EXPECT_EQ(FileNamesIn(tree.root()), names);
    // Parted: one name each, so the next set needs no option.
    EXPECT_EQ(RunTool({"set", file.string(), "DB2"}).status, 0);
}

TEST(SetCommand, RefusedSetLeavesTheFileByteForByte) {
    TempTree tree;
    // The appended LAST record has no line end, which gives the "no line end" row its record.
    const std::string before = SampleFile("MSSQL") + ";LAST;\r\n9;NO_LINE_END;" + EncipherHexValue("X");
    const fs::path file = tree.Write("kalverion.ini", before);
    // Each row is a different refusal; "db_name" shows that keys match by letter case, and the
    // message names the existing 'DB_NAME'.
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } rows[] = {
        {{"set", file.string(), std::string(200, 'V')}, "too long"},
        {{"set", file.string(), "A\nB"}, "line break"},
        {{"set", file.string(), "--key", "NONE", "V"}, Shell("no record with key 'NONE'")},
        {{"set", file.string(), "--key", "db_name", "V"}, Shell("key 'DB_NAME' exists")},
        {{"set", file.string(), "--key", "NO_LINE_END", "V"}, "no line end"},
        {{"set", (tree / "missing.ini").string(), "V"}, "no such file"},
        {{"set", tree.root().string(), "V"}, "it is a directory, not a file"},
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 1) << row.reason;
        // rfind with position 0 checks the start of stderr: the tool's name and then the path as
        // given, for the missing file and the directory as well.
        EXPECT_EQ(result.err.rfind("vestropa-config: " + row.arguments[1] + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(row.reason), std::string::npos) << result.err;
        // The sample file is checked after every row, including the rows aimed at another path.
        EXPECT_EQ(ReadFileBytes(file), before) << row.reason;
        EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

}  // namespace
