// vestropa-config's commands, run in-process on small files.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hex_value.h"
#include "record_lookup.h"
#include "temp_tree.h"
#include "text_quoting.h"
#include "tool.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// What one run of the tool yields: its exit status and all it wrote to standard output and
// standard error.
struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

// Runs RunConfigTool in this process with string streams in place of the real output streams, so a
// test sees the exact bytes and the status without starting a program; arguments start at the
// command, without a program name.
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

// Names only, no paths; the tests use it to tell that a command left no other file beside the one
// it changed.
std::vector<std::string> FilesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
}

// An expected output written with POSIX quotes ('MSSQL'), in the system's
// quoting.
std::string Shell(const std::string& posix) {
    // Characters that may sit between the quotes of a POSIX-quoted word for it to be requoted; any
    // other character ends the scan.
    const auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_.:\\-", c); };
    std::string out;
    // For "key 'NONE'" the quote reaches its closing quote after NONE, so 'NONE' becomes
    // QuoteText("NONE"); the apostrophe in "launcher's record" meets a space instead of a quote
    // and is copied as it stands.
    for (std::size_t at = 0; at < posix.size();) {
        // Starting one past the quote lets an empty pair '' reach its closing quote at once and
        // become QuoteText("").
        std::size_t end = at + 1;
        while (posix[at] == '\'' && end < posix.size() && plain(posix[end])) ++end;
        if (posix[at] == '\'' && end < posix.size() && posix[end] == '\'') {
            out += QuoteText(posix.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            out += posix[at++];
        }
    }
    return out;
}

// The file's bytes and the names beside it, to tell that nothing was written.
struct FileState {
    std::string bytes;
    std::vector<std::string> names;
    // Defaulted equality compares both members, so a state differs when either the bytes or the
    // listing of names does.
    bool operator==(const FileState&) const = default;
};

// Taken before and after a command; a temporary file left beside the file changes the names even
// when the bytes stay the same.
FileState StateOf(const fs::path& file) { return {ReadFileBytes(file), FilesIn(file.parent_path())}; }

TEST(ConfigTool, WrongUsageEndsWithStatusTwo) {
    // Each list is wrong usage: no command, an unknown one, too few or too many operands, an
    // option the command does not take, a missing or malformed number (4294967296 is 2^32, beyond
    // any 32-bit integer), or a value given to --json.
    const std::vector<std::vector<std::string>> lists = {
        {},
        {"bogus"},
        {"show"},
        {"show", "a", "b"},
        {"show", "a", "--key", "K"},
        {"check", "a", "--lookup"},
        {"get", "f", "--number"},
        {"get", "f", "--number", "1x"},
        {"get", "f", "--number=4294967296"},
        {"get", "f", "--json=yes"},
        {"get", "f", "--dry-run"},
        {"set", "f"},
        {"set", "f", "--color", "x", "V"},
        {"encipher"},
        {"decipher", "a", "b"},
    };
    for (const auto& arguments : lists) {
        const ToolResult result = RunTool(arguments);
        // Status 2 sets wrong usage apart from status 1, which the tests below get for a missing
        // record or a refused set.
        EXPECT_EQ(result.status, 2) << testing::PrintToString(arguments);
        // rfind from position 0 can only match at the start, so every message must begin with the
        // tool's name.
        EXPECT_EQ(result.err.rfind("vestropa-config: ", 0), 0u) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(ConfigTool, TellsItsVersionAndHelp) {
    // VESTROPA_VERSION is pasted between the two string literals, giving the tool's name, a space,
    // the version and a line end.
    EXPECT_EQ(RunTool({"--version"}).out, "vestropa-config " VESTROPA_VERSION "\n");
    const ToolResult help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"explain", "show", "check", "get", "set", "encipher", "decipher", "--lookup", "--dry-run",
                             "--force", "all match", "\\uDCxx"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

TEST(ConfigTool, EnciphersAndDeciphersOneValue) {
    const ToolResult enciphered = RunTool({"encipher", "MSSQL"});
    EXPECT_EQ(enciphered.status, 0);
    EXPECT_EQ(enciphered.out, EncipherHexValue("MSSQL") + "\n");
    EXPECT_EQ(RunTool({"decipher", EncipherHexValue("MSSQL")}).out, "MSSQL\n");
    EXPECT_EQ(RunTool({"decipher", EncipherHexValue("MSSQL")}).err, "");
    // -- ends the options, so -x is the value to encipher instead of an unknown option.
    EXPECT_EQ(RunTool({"encipher", "--", "-x"}).out, EncipherHexValue("-x") + "\n");
    // The empty text is a block of zero bytes, which deciphers to it again.
    EXPECT_EQ(RunTool({"decipher", RunTool({"encipher", ""}).out.substr(0, 16)}).out, "\n");

    // Read the launcher's way all the same, but never without a word, and
    // bytes that are no text never raw on the terminal.
    for (const auto& [hex, warning] :
         {std::pair{"9436e252931294eb", "lower-case"},
          std::pair{"123", "3 characters long, no whole number of 16-character blocks"},
          std::pair{"9436E252931294EBFF", "18 characters long"}, std::pair{"MSSQL", "not hexadecimal"}}) {
        // Lower-case digits, a length that is no multiple of 16, 18 characters, and text that is
        // no hex at all: each is still deciphered with status 0, and the kind of fault is named on
        // standard error.
        const ToolResult result = RunTool({"decipher", hex});
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.err.find(warning), std::string::npos) << hex << ": " << result.err;
        // The trailing line end is dropped first, so only the deciphered text itself must be
        // plain, whatever bytes deciphering produced.
        EXPECT_TRUE(IsPlainText(result.out.substr(0, result.out.size() - 1))) << hex << ": " << result.out;
    }
}

TEST(ConfigTool, GetsTheRecordTheAdministratorMeans) {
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
        // The file follows the command, then the options, in both the separate and the --key=VALUE
        // form.
        std::vector<std::string> arguments = {"get", file};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, row.value + "\n") << testing::PrintToString(row.options);
        // A match puts nothing on standard error.
        EXPECT_EQ(result.err, "");
    }
    // Where a record's section or key differs from the given one only in letter case, the message
    // names it; a reason ending in a line end shows the message stops there with no such hint.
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
        // A missing record is status 1, and the message begins with the tool's name and the file's
        // path.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err.rfind("vestropa-config: " + file + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(miss.reason), std::string::npos) << result.err;
    }
}

TEST(ConfigTool, GetWarnsWhenTheValueIsNotWhatAUsableFileHolds) {
    TempTree tree;
    const struct {
        std::string file;
        std::string output;
        std::string warning;
    } rows[] = {
        {";D;\n3;DB_SYSTEM;MSSQL\n", "", "line 2: the value is not hexadecimal"},
        {";D;\n3;DB_SYSTEM;" + EncipherHexValue("A/B") + "\n", "A/B\n", "line 2: the database system holds"},
        {";D;\n3;DB_SYSTEM;\n", "", "line 2: the value field is empty"},
    };
    for (const auto& row : rows) {
        const std::string file = tree.Write("kalverion.ini", row.file).string();
        const ToolResult result = RunTool({"get", file});
        // A warning leaves get's status at 0.
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.err.find(": warning: " + row.warning), std::string::npos) << result.err;
        // An empty expected output leaves what get prints for that file open, checking only that
        // it is plain text.
        if (!row.output.empty()) {
            EXPECT_EQ(result.out, row.output);
        }
        // Whatever the bytes, the terminal gets text.
        EXPECT_TRUE(IsPlainText(result.out.substr(0, result.out.size() - 1))) << result.out;
    }
    const std::string file = tree.Write("kalverion.ini", SampleFile("MSSQL")).string();
    const ToolResult json = RunTool({"get", file, "--key", "INSTALL_DIR", "--json"});
    // launchersRecord is false because INSTALL_DIR is not the record the launcher takes, warning
    // is null with nothing to warn about, and the doubled backslash is JSON's escape for the one
    // backslash in the value.
    EXPECT_EQ(json.out, R"({"record":{"headLine":3,"entryLine":4,"number":2,"section":"GENERAL","key":"INSTALL_DIR",)"
                        R"("launchersRecord":false},"valueHex":")" +
                            EncipherHexValue("C:\\VESTROPA") + R"(","value":"C:\\VESTROPA","warning":null})" + "\n");
}

TEST(ConfigTool, SetChangesTheSelectedRecordAndSaysWhatItDid) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    // With no selector, set changes the launcher's record, the DB_SYSTEM one.
    const ToolResult result = RunTool({"set", file.string(), "ORACLE"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Only for the launcher's record does set name the program started before and after: MSSQL
    // maps to VESTROPA_SQLSERVER.EXE, while ORACLE gives VESTROPA_ORACLE.EXE.
    EXPECT_EQ(result.out,
              Shell("record: lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM' (the launcher's record)\n"
                    "old value: 'MSSQL'\nnew value: 'ORACLE'\n"
                    "the launcher starts: 'VESTROPA_ORACLE.EXE' (before: 'VESTROPA_SQLSERVER.EXE')\n"
                    "value set: replaced (a new file took the old one's place)\n"));

    // The file may differ only in that value's hex; the CR LF line ends and every other record
    // stay byte for byte.
    std::string expected = SampleFile("MSSQL");
    expected.replace(expected.find(EncipherHexValue("MSSQL")), EncipherHexValue("MSSQL").size(),
                     EncipherHexValue("ORACLE"));
    EXPECT_EQ(ReadFileBytes(file), expected);
    // Reads the file back through the product's own lookup (empty section, DB_SYSTEM, 0), which
    // leaves its result in the global ConfigRecord.
    LookupRecordValue("", "DB_SYSTEM", 0, file.string().c_str());
    EXPECT_STREQ(ConfigRecord.value, "ORACLE");
    // No temporary file is left beside the file after the replacement.
    EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});

    // Each selector reaches its own record and no other.
    const struct {
        // Each row sets a record through one selector and reads it back through another, such as
        // number 4 then key DB_NAME, to show the selector reached that record.
        std::vector<std::string> options;
        std::string value;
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
        // None of these rows selects the launcher's record, so set says nothing of the program it
        // starts.
        EXPECT_EQ(set.out.find("the launcher"), std::string::npos) << set.out;
        std::vector<std::string> get = {"get", file.string()};
        get.insert(get.end(), row.check.begin(), row.check.end());
        EXPECT_EQ(RunTool(get).out, row.value + "\n");
    }
    // DB_SYSTEM still holds ORACLE, so no row's set reached it.
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");

    // The mapping is case-sensitive, and set says so.
    const ToolResult lower = RunTool({"set", file.string(), "mssql"});
    // Lower-case mssql gets no mapping, so the program name is built from the value as it stands.
    EXPECT_NE(lower.out.find(Shell("the launcher starts: 'VESTROPA_mssql.EXE'")), std::string::npos) << lower.out;

    // Depends on the step above: the old value is mssql and the previous program
    // VESTROPA_mssql.EXE only because that set ran first; -- ends the options before the value.
    const ToolResult json = RunTool({"set", file.string(), "--json", "--", "MSSQL"});
    EXPECT_EQ(json.out, R"({"record":{"headLine":5,"entryLine":6,"number":3,"section":"DATABASE","key":"DB_SYSTEM",)"
                        R"("launchersRecord":true},"oldValue":"mssql","newValue":"MSSQL",)"
                        R"("variantProgram":"VESTROPA_SQLSERVER.EXE","previousVariantProgram":"VESTROPA_mssql.EXE",)"
                        R"("result":"replaced"})"
                        "\n");
}

TEST(ConfigTool, SetSaysWhenABlankLineShiftsThePairing) {
    TempTree tree;
    // The launcher takes lines 1,2 (an empty section), and so does set.
    const fs::path file = tree.Write("kalverion.ini", "\n;DATABASE;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n");
    const ToolResult result = RunTool({"set", file.string(), "ORACLE"});
    ASSERT_EQ(result.status, 0) << result.err;
    // set changes that same record, calls it the launcher's, and notes that the pairing differs
    // from how the lines look.
    EXPECT_NE(result.out.find(Shell("record: lines 1,2: number 0, section '', key 'DATABASE' (the launcher's record)\n"
                                    "note: these lines pair otherwise than they look")),
              std::string::npos)
        << result.out;
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");
}

TEST(ConfigTool, SetThatChangesNothingWritesNothing) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const FileState before = StateOf(file);
    // Each row is a set that must leave the file as it was: the value it already holds, or
    // --dry-run placed before or after other options.
    const struct {
        std::vector<std::string> arguments;
        std::string last;  // the last line of the output
    } rows[] = {
        {{"set", file.string(), "MSSQL"}, "unchanged: the record holds this value already; the file is untouched\n"},
        {{"set", file.string(), "--dry-run", "ORACLE"}, "dry run: nothing written\n"},
        {{"set", file.string(), "--number", "4", "--dry-run", "X"}, "dry run: nothing written\n"},
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        // Guards the substr below: with a shorter output the start position would wrap below zero
        // and substr would throw.
        ASSERT_GE(result.out.size(), row.last.size());
        EXPECT_EQ(result.out.substr(result.out.size() - row.last.size()), row.last) << result.out;
        // StateOf compares bytes and the directory listing, so not even a temporary file may
        // appear.
        EXPECT_TRUE(StateOf(file) == before) << testing::PrintToString(row.arguments);
    }
    // A dry run still tells which program the launcher would start with the new value.
    EXPECT_NE(RunTool({"set", file.string(), "--dry-run", "ORACLE"})
                  .out.find(Shell("the launcher would start: 'VESTROPA_ORACLE.EXE'")),
              std::string::npos);
}

TEST(ConfigTool, SetRefusesAReadOnlyFileUnlessForced) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    // Write permission is taken from owner, group and others; the same mask later checks that none
    // has come back.
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(file, writable, fs::perm_options::remove);
    const FileState before = StateOf(file);
    const ToolResult refused = RunTool({"set", file.string(), "ORACLE"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("read-only"), std::string::npos) << refused.err;
    EXPECT_TRUE(StateOf(file) == before);

    // --force writes in spite of the cleared write bits.
    const ToolResult forced = RunTool({"set", file.string(), "--force", "ORACLE"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(RunTool({"get", file.string()}).out, "ORACLE\n");
    // The protection stays as the administrator set it.
    EXPECT_EQ(fs::status(file).permissions() & writable, fs::perms::none);
    // Owner write comes back only after the check above, which needs the bits still cleared.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

TEST(ConfigTool, RefusedSetLeavesTheFileByteForByte) {
    TempTree tree;
    // The last record's entry line has no line end, so a set on that record is refused.
    const std::string before = SampleFile("MSSQL") + ";LAST;\r\n9;NO_LINE_END;" + EncipherHexValue("X");
    const fs::path file = tree.Write("kalverion.ini", before);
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
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 1) << row.reason;
        // arguments[1] is the path given to set, so even the missing file's message begins with
        // its own path.
        EXPECT_EQ(result.err.rfind("vestropa-config: " + row.arguments[1] + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(row.reason), std::string::npos) << result.err;
        // Checked for every row, the missing file's too, so no refusal touches kalverion.ini.
        EXPECT_EQ(ReadFileBytes(file), before) << row.reason;
        EXPECT_EQ(FilesIn(tree.root()), std::vector<std::string>{"kalverion.ini"});
    }
}

TEST(ConfigTool, ShowsEveryRecordAsTextAndJson) {
    TempTree tree;
    // The appended ';ODD;' is a ninth line with no entry line after it to pair with.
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
    // In JSON each record carries both the hex and the deciphered value, and takenByLauncher in
    // place of the text marker.
    EXPECT_NE(
        json.out.find(R"({"headLine":3,"entryLine":4,"number":2,"section":"GENERAL","key":"INSTALL_DIR","valueHex":")" +
                      EncipherHexValue("C:\\VESTROPA") + R"(","value":"C:\\VESTROPA","takenByLauncher":false})"),
        std::string::npos)
        << json.out;
    // Notes sit in their own array, each with its line and text.
    EXPECT_NE(json.out.find(R"("notes":[{"line":9,"text":"line 9 is never examined)"), std::string::npos) << json.out;
}

TEST(ConfigTool, ChecksWhetherTheLauncherGetsAUsableDatabaseSystem) {
    TempTree tree;
    const std::string good = SampleFile("MSSQL");
    // A usable file: check exits 0 and names the record, the value and the program it maps to.
    const ToolResult usable = RunTool({"check", tree.Write("kalverion.ini", good).string()});
    EXPECT_EQ(usable.status, 0);
    EXPECT_EQ(usable.out, Shell("launcher's record: lines 5,6: number 3, section 'DATABASE', key 'DB_SYSTEM'\n"
                                "database system: 'MSSQL', variant program 'VESTROPA_SQLSERVER.EXE'\n"
                                "usable: the launcher reads a database system it can start a program for\n"));

    // The enciphered MSSQL, cut or extended below into malformed values.
    const std::string mssql = EncipherHexValue("MSSQL");
    // Usable without a note: bytes from 0x80 are characters of the ANSI
    // code page ("\xC9T\xC9" is "ÉTÉ" in code page 1252), no control bytes.
    for (const std::string& file : {";D;\n3;DB_SYSTEM;" + EncipherHexValue("\xC9T\xC9") + "\n",
                                    ";D;\n3;DB_SYSTEM;" + EncipherHexValue("\x7E\x80\xFF") + "\n"}) {
        const ToolResult result = RunTool({"check", tree.Write("kalverion.ini", file).string()});
        EXPECT_EQ(result.status, 0) << result.out;
        EXPECT_EQ(result.out.find("note:"), std::string::npos) << result.out;
    }
    const struct {
        const char* name;
        std::string file;
        long line;         // of the note that tells
        const char* note;  // part of its text
    } rows[] = {
        {"UTF-16", "\xFF\xFE;\0D\0;\0\n\0"s, 1, "UTF-16"},
        {"sections and keys", "[DATABASE]\r\nDB_SYSTEM=MSSQL\r\n", 1, "[section] or key=value form"},
        {"typed as plain text", ";DATABASE;\n3;DB_SYSTEM;MSSQL\n", 2, "not hexadecimal"},
        {"lower-case hex", ";DATABASE;\n3;DB_SYSTEM;9436e252931294eb\n", 2, "lower-case"},
        {"cut hex", ";DATABASE;\n3;DB_SYSTEM;" + mssql + "FF\n", 2, "18 characters long"},
        {"half a block", ";DATABASE;\n3;DB_SYSTEM;" + mssql.substr(0, 8) + "\n", 2, "8 characters long"},
        {"empty value", ";DATABASE;\n3;DB_SYSTEM;\n", 2, "the value field is empty"},
        {"no DB_SYSTEM record", ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n", 0, "VESTROPA_.EXE"},
        {"a name with a separator", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("..\\X") + "\n", 2, "names no program"},
        {"blank first line", "\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n", 1, "takes, lines 1,2"},
        {"blank line before",
         ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n", 3,
         "is blank"},
        {"over-long line",
         ";G;" + std::string(250, 'x') + "\n1;L;" + EncipherHexValue("DE") + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n", 1,
         "longer than the 199"},
        {"0x1A before the record", ";G;\n1;L;" + EncipherHexValue("DE") + "\n\x1A;D;\n3;DB_SYSTEM;" + mssql + "\n", 3,
         "0x1A"},
        {"zero byte", ";D;\n3;DB_SYSTEM;" + mssql + "\0\n"s, 2, "zero byte"},
        {"no line end", ";D;\n3;DB_SYSTEM;" + mssql, 2, "no line end"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string file = tree.Write("kalverion.ini", row.file).string();
        const ToolResult result = RunTool({"check", file});
        EXPECT_EQ(result.status, 1) << result.out;
        // With a line, the search is for 'note: line N'; otherwise any note will do.
        const std::string note = row.line > 0 ? "note: line " + std::to_string(row.line) : "note: ";
        const std::size_t at = result.out.find(note);
        ASSERT_NE(at, std::string::npos) << result.out;
        // Searching from at ties the text to that note and not to another part of the output.
        EXPECT_NE(result.out.find(row.note, at), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("not usable"), std::string::npos) << result.out;
        // show tells the same and stays a listing.
        const ToolResult show = RunTool({"show", file});
        // show lists the file with status 0 even where check fails, yet carries the same note
        // text.
        EXPECT_EQ(show.status, 0);
        EXPECT_NE(show.out.find(row.note), std::string::npos) << show.out;

        const ToolResult json = RunTool({"check", file, "--json"});
        EXPECT_EQ(json.status, 1);
        // JSON output starts with the verdict, false here.
        EXPECT_EQ(json.out.rfind(R"({"usable":false,)", 0), 0u) << json.out;
    }
}

// The file's values are bytes of the ANSI code page on Windows and bytes as
// they are on POSIX: shown, and taken by set, as that text.
TEST(ConfigTool, ValuesAreTextOfTheFilesCodePage) {
    TempTree tree;
    // On POSIX this byte alone is no UTF-8.
    const std::string euro = "\x80";  // code page 1252
    // The value is that byte followed by 5.
    const fs::path file = tree.Write("kalverion.ini", ";U;\n1;USER;" + EncipherHexValue(euro + "5") + "\n");
    // Read once here; each platform's branch checks it its own way.
    const ToolResult json = RunTool({"get", file.string(), "--number", "1", "--json"});
#ifdef _WIN32
    // The byte is the euro sign only in code page 1252, so any other code page skips the rest.
    if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is " << GetACP() << ", not 1252";
    // The euro sign's UTF-8 bytes, used by JSON output and taken by set.
    const std::string utf8Euro = "\xE2\x82\xAC";
    EXPECT_NE(json.out.find("\"value\":\"" + utf8Euro + "5\""), std::string::npos) << json.out;
    // A euro sign given to set is the byte 0x80 in the file; a character
    // the code page lacks is refused, never replaced by a look-alike.
    ASSERT_EQ(RunTool({"set", file.string(), "--number", "1", utf8Euro + "6"}).status, 0);
    // set turned the UTF-8 euro sign back into the byte 0x80 before enciphering.
    EXPECT_NE(ReadFileBytes(file).find(EncipherHexValue(euro + "6")), std::string::npos);
    const std::string before = ReadFileBytes(file);
    // A capital omega, UTF-8 0xCE 0xA9, has no byte in code page 1252, so set must refuse it.
    const ToolResult omega = RunTool({"set", file.string(), "--number", "1", "\xCE\xA9mega"});
    EXPECT_EQ(omega.status, 1);
    EXPECT_NE(omega.err.find("code page lacks"), std::string::npos) << omega.err;
    EXPECT_EQ(ReadFileBytes(file), before);
#else
    // A byte that is no UTF-8 keeps its number, told apart from characters.
    EXPECT_NE(json.out.find(R"("value":"\uDC805")"), std::string::npos) << json.out;
    EXPECT_EQ(RunTool({"get", file.string(), "--number", "1"}).out, "$'\\x80''5'\n");
#endif
}

#ifdef _WIN32
TEST(ConfigTool, TakesSlashQuestionMarkForHelpOnWindows) {
    // On Windows /? is taken as a request for help, with status 0 and the usage text.
    const ToolResult help = RunTool({"/?"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: vestropa-config"), std::string::npos);
}
#endif

}  // namespace
