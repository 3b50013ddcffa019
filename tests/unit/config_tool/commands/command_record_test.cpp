// add and remove: a record appended or taken out, the file compared byte for
// byte with what it must be; what they say, and what they refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

// The enciphered fields are built with the fixture's EncipherHexValue and computed once, so
// expected bytes are made the same way in every row that holds MSSQL or ORACLE.
const std::string kMssql = EncipherHexValue("MSSQL");
const std::string kOracle = EncipherHexValue("ORACLE");

// "5;K;HEX" under its head line ";S;", in the line ends given.
std::string Record(const std::string& section, const std::string& entry, const std::string& lineEnd) {
    // Gives the head line and then the entry line, each followed by lineEnd; Record("G",
    // "1;K;HEX", "\r\n") gives ";G;\r\n1;K;HEX\r\n". Files and expected results are built by
    // joining these strings, so the comparisons can check bytes exactly.
    return ";" + section + ";" + lineEnd + entry + lineEnd;
}

// Each file as it was, the command's arguments after the file, and the file
// as it must be afterwards: in the file's own line ends, a line end first
// where the last line has none, the launcher's record where none is.
TEST(AddCommand, AppendsTheRecordInTheFilesOwnLineEnds) {
    const std::string launchers = Record("DATABASE", "3;DB_SYSTEM;" + kMssql, "\n");
    // One row per case: a name for SCOPED_TRACE, the file's bytes before, the arguments that
    // follow the path (the value always last), the exact bytes afterwards, and a fragment that the
    // report must contain.
    const struct {
        const char* name;
        std::string before;
        std::vector<std::string> arguments;
        std::string after;
        std::string report;  // a fragment of the report
    } rows[] = {
        {"LF",
         launchers,
         {"--section", "DATABASE", "--key", "DB_NAME", "--number", "4", "KALV"},
         launchers + Record("DATABASE", "4;DB_NAME;" + EncipherHexValue("KALV"), "\n"),
         "record: lines 3,4: number 4, section 'DATABASE', key 'DB_NAME'\nvalue: 'KALV'\n"},
        {"CR LF",
         SampleFile("MSSQL"),
         {"--section", "DATABASE", "--key", "DB_USER", "--number", "5", "sa"},
         SampleFile("MSSQL") + Record("DATABASE", "5;DB_USER;" + EncipherHexValue("sa"), "\r\n"),
         "record: lines 9,10: number 5"},
        {"no final line end",
         ";G;\r\n1;LANGUAGE;" + EncipherHexValue("DE"),
         {"--section", "G", "--key", "K", "--number", "-7", "V"},
         ";G;\r\n1;LANGUAGE;" + EncipherHexValue("DE") + "\r\n" + Record("G", "-7;K;" + EncipherHexValue("V"), "\r\n"),
         "note: line 2, the last, had no line end: it is ended first, in the file's line ends, so the launcher's "
         "walk reads the value of lines 1,2: number 1, section 'G', key 'LANGUAGE', which it read as empty "
         "before\n"},
        {"empty: the launcher's record",
         "",
         {"--section", "DATABASE", "--key", "DB_SYSTEM", "--number", "3", "ORACLE"},
         Record("DATABASE", "3;DB_SYSTEM;" + kOracle, "\r\n"),
         "(the launcher's record: no earlier record is)\nvalue: 'ORACLE'\nthe launcher starts: "
         "'VESTROPA_ORACLE.EXE'\n"},
        {"the same key in another section",
         launchers,
         {"--section", "OTHER", "--key", "DB_SYSTEM", "--number", "9", "X"},
         launchers + Record("OTHER", "9;DB_SYSTEM;" + EncipherHexValue("X"), "\n"),
         "record: lines 3,4"},
    };
    // Each row runs twice, first as a dry run and then for real, and the file's bytes are checked
    // after each run.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh tree, so no row sees the file or the leftovers of another row.
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", row.before);
        std::vector<std::string> arguments = {"add", file.string()};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        // end() - 1 is the value, so "--dry-run" goes just in front of it and the value stays the
        // last argument: [add, file, --section, DATABASE, ..., --dry-run, KALV].
        arguments.insert(arguments.end() - 1, "--dry-run");
        const ToolResult dry = RunTool(arguments);
        EXPECT_EQ(dry.status, 0) << dry.err;
        EXPECT_NE(dry.out.find("\ndry run: nothing written; it would replace the file (a replacement would take the "
                               "old one's place)\n"),
                  std::string::npos)
            << dry.out;
        // A dry run reports what it would do but must leave every byte as it was.
        EXPECT_EQ(ReadFileBytes(file), row.before);
        arguments.erase(arguments.end() - 2);
        const ToolResult added = RunTool(arguments);
        EXPECT_EQ(added.status, 0) << added.err;
        // Only a fragment is matched, so each row checks just the part of the report that its case
        // is about.
        EXPECT_NE(added.out.find(Shell(row.report)), std::string::npos) << added.out;
        EXPECT_NE(added.out.find("\nrecord added: replaced (a replacement took the old one's place)\n"),
                  std::string::npos)
            << added.out;
        // The bytes must match exactly, line-end style included. For "no final line end" the old
        // last line first gets "\r\n", and the new record follows in CR LF.
        EXPECT_EQ(ReadFileBytes(file), row.after);
        // Only the ini file may remain in the tree: the replacement must leave no temporary or
        // backup file beside it.
        EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

// Refused, the file unchanged: a record that exists, fields that would
// read otherwise, lines too long, and files after whose end a record would
// not be read as it looks.
TEST(AddCommand, RefusesWhatWouldNotReadBackAsAsked) {
    const std::string file = SampleFile("MSSQL");
    const struct {
        const char* name;
        std::string before;
        // The positions are fixed: a[0] is the section, a[1] the key, a[2] the number and a[3] the
        // value, and the loop below spreads them into options.
        std::vector<std::string> arguments;  // after the file; section, key and number first
        // kind must appear as the JSON "kind" field; reason is matched only as a fragment of
        // stderr.
        const char* kind;
        std::string reason;  // a fragment
    } rows[] = {
        {"exists",
         file,
         {"DATABASE", "DB_NAME", "4", "X"},
         "recordExists",
         Shell("a record with this section and key exists: lines 7,8: number 4, section 'DATABASE', key "
               "'DB_NAME'; set changes its value")},
        {"empty section", file, {"", "K", "1", "X"}, "fieldEmpty", "the section is empty"},
        {"semicolon", file, {"DATABASE", "A;B", "1", "X"}, "fieldSemicolon", "the key holds \";\""},
        {"line break", file, {"A\nB", "K", "1", "X"}, "fieldLineBreak", "the section holds a line break"},
        {"long section",
         file,
         {std::string(197, 'S'), "K", "1", "X"},
         "headLineTooLong",
         "its head line would be 200 characters"},
        {"long value", file, {"S", "K", "1", std::string(200, 'V')}, "valueTooLong", "a value of at most 192 bytes"},
        {"value line break", file, {"S", "K", "1", "A\rB"}, "valueLineBreak", "line break"},
        {"a head line without its entry line",
         file + ";DANGLING;\r\n",
         {"S", "K", "1", "X"},
         "newRecordShifted",
         "line 9 is a head line without its entry line"},
        {"a blank line at the end",
         file + "\r\n",
         {"S", "K", "1", "X"},
         "newRecordShifted",
         "line 9 is blank, yet counts as a line of a record; remove it"},
        {"text ended",
         file + "\x1A",
         {"S", "K", "1", "X"},
         "textEnded",
         "the file's text ends at a byte 0x1A on line 9"},
        {"no program",
         ";G;\n1;L;" + kMssql + "\n",
         {"S", "DB_SYSTEM", "3", "A/B"},
         "noProgramName",
         "on the launcher's record, "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        const fs::path path = tree.Write("kalverion.ini", row.before);
        const std::vector<std::string>& a = row.arguments;
        // Every refusal must hold both with --dry-run and with --force: status 1, the reason on
        // stderr, the bytes unchanged. --force therefore does not get past any of these checks.
        for (const char* option : {"--dry-run", "--force"}) {
            const ToolResult result =
                RunTool({"add", path.string(), option, "--section", a[0], "--key", a[1], "--number", a[2], "--", a[3]});
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(row.reason), std::string::npos) << result.err;
            EXPECT_EQ(ReadFileBytes(path), row.before);
        }
        // The JSON run is checked only for the refusal's kind; its status and stderr are not
        // checked here.
        const ToolResult json =
            RunTool({"add", path.string(), "--json", "--section", a[0], "--key", a[1], "--number", a[2], "--", a[3]});
        EXPECT_NE(json.out.find("\"kind\":\""s + row.kind + "\""), std::string::npos) << json.out;
        // The check runs after all three runs of the row: no refusal may leave an extra file in
        // the tree.
        EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
    // Asked for, a name no program has goes into the launcher's record.
    TempTree tree;
    // The file is empty, so the added record becomes the launcher's record. "A/B" as DB_SYSTEM
    // would then be refused, as in the "no program" row, unless --allow-no-program is given.
    const fs::path path = tree.Write("kalverion.ini", "");
    const ToolResult asked = RunTool(
        {"add", path.string(), "--allow-no-program", "--section", "S", "--key", "DB_SYSTEM", "--number", "3", "A/B"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_NE(asked.err.find(": warning: the database system holds"), std::string::npos) << asked.err;
    // get with no selector reads the launcher's record, here the one just added, and gives the
    // value back unchanged.
    EXPECT_EQ(RunTool({"get", path.string()}).out, "A/B\n");
}

// add needs all three fields of the record: wrong usage without one.
TEST(AddCommand, NeedsSectionKeyAndNumber) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    // --key is missing. Status 2 marks wrong usage, which is apart from status 1, the status of a
    // refused edit; the file must still be untouched.
    const ToolResult result = RunTool({"add", file.string(), "--section", "S", "--number", "1", "V"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("add needs --key"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(file), SampleFile("MSSQL"));
}

// A record that looks meant to be the launcher's where the launcher reads an
// earlier one: a warning. A secret's value is masked in the report and its
// JSON, and the JSON says which record it made.
TEST(AddCommand, WarnsAndMasksAsSetDoes) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const ToolResult second = RunTool({"add", file.string(), "--section", "X", "--key", "Y", "--number", "0", "V"});
    EXPECT_NE(second.err.find(Shell(": warning: the launcher reads lines 5,6: number 3, section 'DATABASE', key "
                                    "'DB_SYSTEM', an earlier record, not this one\n")),
              std::string::npos)
        << second.err;
    const ToolResult secret = RunTool(
        {"add", file.string(), "--json", "--section", "DATABASE", "--key", "DB_PASSWORD", "--number", "6", "s3cret"});
    EXPECT_EQ(secret.status, 0) << secret.err;
    // The whole JSON is compared: hexValue and value are null and masked is true, so neither the
    // secret nor its enciphered form appears in the output.
    EXPECT_EQ(secret.out, R"({"record":{"headLine":11,"entryLine":12,"number":6,"section":"DATABASE",)"
                          R"("key":"DB_PASSWORD","hexValue":null,"value":null,"masked":true,"launchersRecord":false},)"
                          R"("variantProgram":null,"result":"replaced","dryRun":false,"inPlace":null,)"
                          R"("hardLinksKeepingOldValue":0,"notes":[]})"
                          "\n");
    // The masking applies only to reports: get still gives back the plain value that was written.
    EXPECT_EQ(RunTool({"get", file.string(), "--key", "DB_PASSWORD"}).out, "s3cret\n");
}

// The record's two lines go, line ends and all; nothing else changes.
TEST(RemoveCommand, TakesOutTheRecordsTwoLines) {
    // All three records use CR LF; the rows below join them in different orders to place the
    // removed record first, in the middle or last.
    const std::string general = Record("GENERAL", "1;LANGUAGE;" + EncipherHexValue("DE"), "\r\n");
    const std::string launchers = Record("DATABASE", "3;DB_SYSTEM;" + kMssql, "\r\n");
    const std::string name = Record("DATABASE", "4;DB_NAME;" + EncipherHexValue("KALV"), "\r\n");
    const struct {
        const char* name;
        std::string before;
        std::vector<std::string> arguments;
        std::string after;
    } rows[] = {
        {"in the middle", general + name + launchers, {"--key", "DB_NAME"}, general + launchers},
        {"the first", general + launchers, {"--number", "1"}, launchers},
        {"the last, without a line end",
         general + ";DATABASE;\n4;DB_NAME;" + EncipherHexValue("KALV"),
         {"--section", "DATABASE", "--key", "DB_NAME"},
         general},
        {"LF", ";A;\n1;K;" + kMssql + "\n;B;\n2;K;" + kMssql + "\n", {"--section", "B"}, ";A;\n1;K;" + kMssql + "\n"},
    };
    // As in the add test: a dry run that must change nothing, then the real run, each checked
    // against the bytes.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", row.before);
        // Here "--dry-run" sits at index 2, right after the path, because the selectors follow it
        // and no value is given.
        std::vector<std::string> arguments = {"remove", file.string(), "--dry-run"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const ToolResult dry = RunTool(arguments);
        EXPECT_EQ(dry.status, 0) << dry.err;
        EXPECT_NE(dry.out.find("\ndry run: nothing written; it would replace the file (a replacement would take the "
                               "old one's place)\n"),
                  std::string::npos)
            << dry.out;
        EXPECT_EQ(ReadFileBytes(file), row.before);
        arguments.erase(arguments.begin() + 2);
        const ToolResult removed = RunTool(arguments);
        EXPECT_EQ(removed.status, 0) << removed.err;
        EXPECT_NE(removed.out.find("\nrecord removed: replaced (a replacement took the old one's place)\n"),
                  std::string::npos)
            << removed.out;
        // For "the last, without a line end" the result is just general, which still ends in the
        // "\r\n" that came before the removed head line.
        EXPECT_EQ(ReadFileBytes(file), row.after);
        EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

// The launcher's record goes where the record the launcher reads next
// names a program, else only when asked; both the refusal and the report
// say which record the launcher reads without it.
TEST(RemoveCommand, RemovesTheLaunchersRecordWhereAProgramRemains) {
    TempTree tree;
    const std::string before = SampleFile("MSSQL") + Record("LATER", "0;OTHER;" + kOracle, "\r\n");
    const fs::path file = tree.Write("kalverion.ini", before);
    // With no selector, remove takes the launcher's record, just as get with no selector reads it.
    const ToolResult removed = RunTool({"remove", file.string()});
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_NE(removed.out.find(Shell("the launcher now reads lines 7,8: number 0, section 'LATER', key 'OTHER' and "
                                     "starts 'VESTROPA_ORACLE.EXE'\n")),
              std::string::npos)
        << removed.out;
    // The launcher's record is now LATER's, so get with no selector gives its value.
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");

    // The snapshot lets the refusal below be checked byte for byte.
    const std::string lastOne = ReadFileBytes(file);
    // LATER is now the launcher's record and no record follows it, so taking it out would leave no
    // launcher's record: refused.
    const ToolResult refused = RunTool({"remove", file.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("without it no record is the launcher's"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFileBytes(file), lastOne);
    // The same refusal in JSON carries the kind "launchersRecord".
    const ToolResult json = RunTool({"remove", file.string(), "--json"});
    EXPECT_NE(json.out.find(R"("kind":"launchersRecord")"), std::string::npos) << json.out;
    // With --allow-no-program the last record goes. The JSON gives no launcher's record afterwards
    // and a program name with nothing between "VESTROPA_" and ".EXE".
    const ToolResult last = RunTool({"remove", file.string(), "--allow-no-program", "--json"});
    EXPECT_NE(last.out.find(R"("launchersRecordAfter":null,"variantProgram":{"name":"VESTROPA_.EXE"})"),
              std::string::npos)
        << last.out;
}

TEST(RemoveCommand, RefusesWhatItCannotTakeOutAsItLooks) {
    const struct {
        const char* name;
        std::string before;
        std::vector<std::string> arguments;
        std::string reason;
    } rows[] = {
        {"no record", SampleFile("MSSQL"), {"--key", "NONE"}, Shell("no record with key 'NONE'")},
        // After the blank line 3 the walk pairs lines 5,6 into a record of
        // key "C".
        {"shifted",
         ";A;\n1;K;" + kMssql + "\n\n;B;\n2;K2;" + kMssql + "\n;C;\n3;K3;" + kMssql + "\n",
         {"--key", "C"},
         "the record to remove, lines 5,6, pairs its lines otherwise than they look: line 3 is blank"},
    };
    // Each refusal is checked the same way: status 1, the reason on stderr, and the file byte for
    // byte as before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", row.before);
        std::vector<std::string> arguments = {"remove", file.string()};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(row.reason), std::string::npos) << result.err;
        EXPECT_EQ(ReadFileBytes(file), row.before);
    }
}

}  // namespace
