// show and check: the records and notes of a file, and whether the launcher can use it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_tool/output/json_writer.h"
#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

// The text of a failure's "systemMessage" (none: null).
std::string SystemMessage(const std::string& json) {
    const std::string member = R"("systemMessage":")";
    const std::size_t begin = json.find(member);
    if (begin == std::string::npos) return "";
    return json.substr(begin + member.size(), json.find('"', begin + member.size()) - begin - member.size());
}

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(ShowAndCheckCommands, ShowsEveryRecordAsTextAndJson) {
    TempTree tree;
    const std::string file = tree.Write("kalverion.ini", SampleFile("MSSQL") + ";ODD;\r\n").string();
    const ToolResult text = RunTool({"show", file});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find(Shell("lines 3,4: number 2, section 'GENERAL', key 'INSTALL_DIR', value 'C:\\VESTROPA'\n")),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(Shell("lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM', value 'MSSQL'  <- the "
                                  "launcher's record\n")),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("note: line 9 is never examined"), std::string::npos) << text.out;

    const ToolResult json = RunTool({"show", file, "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(
        json.out.find(R"({"headLine":3,"entryLine":4,"number":2,"section":"GENERAL","key":"INSTALL_DIR","hexValue":")" +
                      EncipherHexValue("C:\\VESTROPA") +
                      R"(","value":"C:\\VESTROPA","masked":false,"launchersRecord":false})"),
        std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find(R"("launchersRecord":true})"), std::string::npos) << json.out;
    EXPECT_NE(
        json.out.find(
            R"("notes":[{"kind":"neverExamined","line":9,"lastLine":9,"count":1,"problem":null,"text":"line 9 is never )"
            R"(examined)"),
        std::string::npos)
        << json.out;
}

TEST(ShowAndCheckCommands, ChecksWhetherTheLauncherGetsAUsableDatabaseSystem) {
    TempTree tree;
    const std::string good = SampleFile("MSSQL");
    const ToolResult usable = RunTool({"check", tree.Write("kalverion.ini", good).string()});
    EXPECT_EQ(usable.status, 0);
    EXPECT_EQ(usable.out, Shell("launcher's record: lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM'\n"
                                "database system: 'MSSQL', variant program 'VESTROPA_SQLSERVER.EXE'\n"
                                "usable: the launcher reads a database system it can start a program for\n"));

    const std::string mssql = EncipherHexValue("MSSQL");
    const std::string emptyText = RunTool({"encipher", ""}).out.substr(0, 16);  // a block of zero bytes
    // Usable without a note: bytes from 0x80 are characters of the ANSI
    // code page ("\xC9T\xC9" is "ÉTÉ" in code page 1252), no control bytes.
    for (const std::string& file : {";D;\n3;DB_SYSTEM;" + EncipherHexValue("\xC9T\xC9") + "\n",
                                    ";D;\n3;DB_SYSTEM;" + EncipherHexValue("\x7E\x80\xFF") + "\n"}) {
        const ToolResult result = RunTool({"check", tree.Write("kalverion.ini", file).string()});
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(result.out.find("note:"), std::string::npos) << result.out;
    }
    // Usable with a note: the launcher reads past what follows the value's
    // blocks, and starts the program all the same.
    for (const auto& [tail, lineEnd] : {std::pair{" ", "\n"}, std::pair{"\t", "\n"}, std::pair{";", "\n"},
                                        std::pair{"\r", "\r\n"}, std::pair{";;x", "\r\n"}}) {
        const std::string file = ";D;\n3;DB_SYSTEM;" + mssql + tail + lineEnd;
        const ToolResult result = RunTool({"check", tree.Write("kalverion.ini", file).string()});
        EXPECT_EQ(result.status, 0) << testing::PrintToString(file) << result.out;
        EXPECT_NE(result.out.find("note: line 2: the value field ends in "), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("the launcher reads the value all the same (set of the value writes the field "
                                  "anew)"),
                  std::string::npos)
            << result.out;
    }
    const struct {
        const char* name;
        std::string file;
        long line;         // of the note that tells
        const char* note;  // part of its text
        const char* kind;  // in JSON
    } rows[] = {
        {"UTF-16", "\xFF\xFE;\0D\0;\0\n\0"s, 1, "UTF-16", "utf16"},
        {"sections and keys", "[DATABASE]\r\nDB_SYSTEM=MSSQL\r\n", 1, "[section] or key=value form", "otherForm"},
        {"typed as plain text", ";DATABASE;\n3;DB_SYSTEM;MSSQL\n", 2, "not hexadecimal", "valueField"},
        {"lower-case hex", ";DATABASE;\n3;DB_SYSTEM;9436e252931294eb\n", 2, "lower-case", "valueField"},
        {"cut hex", ";DATABASE;\n3;DB_SYSTEM;" + mssql + "FF\n", 2, "18 characters long", "valueField"},
        {"half a block", ";DATABASE;\n3;DB_SYSTEM;" + mssql.substr(0, 8) + "\n", 2, "8 characters long", "valueField"},
        {"empty value", ";DATABASE;\n3;DB_SYSTEM;\n", 2, "the value field is empty", "valueField"},
        {"no DB_SYSTEM record", ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n", 0, "VESTROPA_.EXE",
         "noLaunchersRecord"},
        {"a name with a separator", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("..\\X") + "\n", 2, "names no program",
         "programName"},
        {"blank first line", "\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n", 1, "takes, lines 1,2", "shiftedPairing"},
        {"blank line before",
         ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n", 3,
         "is blank", "blankLine"},
        {"over-long line",
         ";G;" + std::string(250, 'x') + "\n1;L;" + EncipherHexValue("DE") + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n", 1,
         "longer than the 199", "longLine"},
        {"0x1A before the record", ";G;\n1;L;" + EncipherHexValue("DE") + "\n\x1A;D;\n3;DB_SYSTEM;" + mssql + "\n", 3,
         "0x1A", "endOfFileMark"},
        {"zero byte", ";D;\n3;DB_SYSTEM;" + mssql + "\0\n"s, 2, "zero byte", "zeroByte"},
        {"no line end", ";D;\n3;DB_SYSTEM;" + mssql, 2, "no line end", "noLineEnd"},
        {"CR line ends", ";D;\r3;DB_SYSTEM;" + mssql + "\r", 1, "CR alone read as one", "carriageReturns"},
        {"a blank after a whole value", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("ORACLE12") + " \n", 2,
         "not hexadecimal", "valueField"},
        {"UTF-16 big-endian", "\xFE\xFF\0;\0D\0;\0\n"s, 1, "UTF-16", "utf16"},
        {"key=value without a section", "DB_SYSTEM=MSSQL\r\n", 1, "[section] or key=value form", "otherForm"},
        {"an empty database system", ";D;\n3;DB_SYSTEM;" + emptyText + "\n", 2, "database system is empty",
         "programName"},
        {"deciphers to DEL", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("A\x7F") + "\n", 2, "control characters",
         "valueField"},
        {"blank line of a space, CR LF",
         ";GENERAL;\r\n1;LANGUAGE;" + EncipherHexValue("DE") + "\r\n \r\n;DATABASE;\r\n3;DB_SYSTEM;" + mssql + "\r\n",
         3, "is blank", "blankLine"},
        {"extra head line first", ";GENERAL;\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n", 1, "takes, lines 1,2",
         "shiftedPairing"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = tree.Write("kalverion.ini", row.file).string();
        const ToolResult result = RunTool({"check", file});
        EXPECT_EQ(result.status, 1) << result.out;
        const std::string note = row.line > 0 ? "note: line " + std::to_string(row.line) : "note: ";
        const std::size_t at = result.out.find(note);
        ASSERT_NE(at, std::string::npos) << result.out;
        EXPECT_NE(result.out.find(row.note, at), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("not usable"), std::string::npos) << result.out;
        // show tells the same and stays a listing.
        const ToolResult show = RunTool({"show", file});
        EXPECT_EQ(show.status, 0);
        EXPECT_NE(show.out.find(row.note), std::string::npos) << show.out;

        const ToolResult json = RunTool({"check", file, "--json"});
        EXPECT_EQ(json.status, 1);
        EXPECT_EQ(json.out.rfind(R"({"usable":false,)", 0), 0u) << json.out;
        const std::string kind =
            R"("kind":")" + std::string(row.kind) + R"(","line":)" + (row.line > 0 ? std::to_string(row.line) : "null");
        EXPECT_NE(json.out.find(kind), std::string::npos) << kind << "\nin:\n" << json.out;
    }
}

// check's verdict and status are this system's launcher's: a name that
// only Windows cannot take ("A?B", a blank kept at the end) is a note that
// says "on Windows" on POSIX, and keeps the file usable there.
TEST(ShowAndCheckCommands, JudgeByTheLauncherOfThisSystem) {
    TempTree tree;
    const bool windows = kPlatformConventions == CommandLineConventions::kWindows;
    for (const char* name : {"A?B", "ALPHA ", " ALPHA"}) {
        SCOPED_TRACE(name);
        const std::string file =
            tree.Write("kalverion.ini", ";D;\n3;DB_SYSTEM;" + EncipherHexValue(name) + "\n").string();
        const ToolResult check = RunTool({"check", file});
        EXPECT_EQ(check.status, windows ? 1 : 0) << check.out;
        EXPECT_EQ(check.out.find("on Windows") != std::string::npos, !windows) << check.out;
        const ToolResult json = RunTool({"check", file, "--json"});
        EXPECT_EQ(json.out.rfind(windows ? R"({"usable":false,)" : R"({"usable":true,)", 0), 0u) << json.out;
        EXPECT_NE(json.out.find(R"("kind":"programName","line":2)"), std::string::npos) << json.out;
    }
}

// check tells a file it cannot read (3) from one the launcher cannot use
// (1); with --json the failure is an object too.
// An empty value field: what the launcher reads there (the line feed after
// it) is told the same way by check, show, get and decipher, and show, get
// and decipher give the value it deciphers to.
// A value written in place over a longer one fills the old blocks, zero
// bytes after it: every command reads it as the value, without a note.
TEST(ShowAndCheckCommands, ReadAValueZeroPaddedToItsBlocksAsTheValue) {
    TempTree tree;
    const std::string padded = EncipherHexValue("MSSQL\0\0\0\0\0\0\0\0\0\0\0"s);
    const std::string file =
        tree.Write("kalverion.ini", ";DATABASE;\n3;DB_SYSTEM;" + padded + "\n;DATABASE;\n5;DB_PASSWORD;" +
                                        EncipherHexValue("pw\0\0\0\0\0\0"s) + "\n")
            .string();
    const ToolResult check = RunTool({"check", file});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // (A note on the secret others may read is about the file's mode.)
    for (const char* note : {"note: line 2", "note: line 4", "zero"}) {
        EXPECT_EQ(check.out.find(note), std::string::npos) << check.out;
    }
    EXPECT_NE(check.out.find(Shell("database system: 'MSSQL', variant program 'VESTROPA_SQLSERVER.EXE'")),
              std::string::npos)
        << check.out;
    const ToolResult show = RunTool({"show", file, "--show-secrets"});
    EXPECT_EQ(show.out.find("zero"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find(Shell("value 'pw'")), std::string::npos) << show.out;
    EXPECT_EQ(RunTool({"get", file, "--key", "DB_SYSTEM"}).out, "MSSQL\n");
}

TEST(ShowAndCheckCommands, TellWhatTheLauncherReadsInAnEmptyValueFieldAlike) {
    TempTree tree;
    const std::string file = tree.Write("kalverion.ini", "x\n1;K;\n").string();
    const std::string explanation =
        "the value field is empty: the launcher reads the line feed after it as the value, which deciphers to "
        "meaningless bytes";
    const ToolResult check = RunTool({"check", file});
    const ToolResult show = RunTool({"show", file});
    const ToolResult get = RunTool({"get", file});
    const ToolResult decipher = RunTool({"decipher", "--quote", ""});
    EXPECT_NE(check.out.find("note: line 2: " + explanation + "\n"), std::string::npos) << check.out;
    EXPECT_NE(show.out.find("note: line 2: " + explanation + "\n"), std::string::npos) << show.out;
    EXPECT_NE(get.err.find(": warning: line 2: " + explanation + "\n"), std::string::npos) << get.err;
    EXPECT_EQ(decipher.err, "vestropa-config: warning: " + explanation + "\n");
    // The same value, quoted where quoting is the rule (and asked for).
    const std::string value = get.out.substr(0, get.out.size() - 1);
    EXPECT_EQ(RunTool({"decipher", ""}).out, get.out);
    EXPECT_EQ(decipher.out, (IsPlainText(value) ? value : QuoteText(value)) + "\n");
    EXPECT_NE(
        show.out.find(", value " + decipher.out.substr(0, decipher.out.size() - 1) + "  <- the launcher's record"),
        std::string::npos)
        << show.out;
}

TEST(ShowAndCheckCommands, TellAFileTheyCannotReadFromOneTheLauncherCannotUse) {
    TempTree tree;
    const std::string missing = (tree / "kalverion.ini").string();
    const ToolResult check = RunTool({"check", missing});
    EXPECT_EQ(check.status, 3);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "vestropa-config: " + missing + ": cannot be opened: no such file\n");
    const ToolResult json = RunTool({"check", missing, "--json"});
    EXPECT_EQ(json.status, 3);
    // The system's own words ("no such file or directory", or Windows').
    const std::string words = SystemMessage(json.out);
    EXPECT_FALSE(words.empty()) << json.out;
    const std::string error = R"({"error":{"kind":"missing","file":)" + JsonString(missing) +
                              R"(,"fileType":null,"systemMessage":)" + JsonString(words) +
                              R"(,"text":"cannot be opened: no such file"},)";
    EXPECT_EQ(json.out, error + R"("status":3})" + "\n");
    EXPECT_EQ(json.err, check.err);
    const ToolResult show = RunTool({"show", missing, "--json"});
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.out, error + R"("status":1})" + "\n");
}

// The system's own words, wherever it gave them: a directory too, whose
// read fails so on POSIX (Windows is only asked its attributes).
TEST(ShowAndCheckCommands, GiveTheSystemsWordsForAFileTheyCannotRead) {
    TempTree tree;
    const ToolResult json = RunTool({"check", tree.root().string(), "--json"});
    EXPECT_NE(json.out.find(R"("kind":"directory",)"), std::string::npos) << json.out;
#ifndef _WIN32
    EXPECT_EQ(SystemMessage(json.out), "is a directory") << json.out;
#endif
}

}  // namespace
