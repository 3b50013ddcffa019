// --code-page: texts given in UTF-8 stored in a Windows code page, stored
// bytes shown from it, a character the code page lacks refused (no
// look-alike taken); without it, on POSIX, a value outside ASCII is stored
// as its bytes, with a warning of what a Windows launcher reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_tool/output/json_writer.h"
#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

// The launcher's record of SampleFile holding `bytes`.
std::string WithDbSystem(const std::string& bytes) {
    std::string file = SampleFile("MSSQL");
    const std::string mssql = EncipherHexValue("MSSQL");
    return file.replace(file.find(mssql), mssql.size(), EncipherHexValue(bytes));
}

TEST(CodePage, StoresAndShowsTextsInTheCodePageGiven) {
    const struct {
        const char* codePage;
        std::string text;   // UTF-8
        std::string bytes;  // in the code page
    } rows[] = {
        {"1252", "\xC3\x89T\xC3\x89", "\xC9T\xC9"},                                   // ÉTÉ
        {"932", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF", "\x83\x66\x81\x5B\x83\x5E"},  // データ
        {"1251", "\xD0\x91\xD0\x94", "\xC1\xC4"},                                     // БД
        {"65001", "\xCE\xA9mega", "\xCE\xA9mega"},                                    // Ωmega
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
        const ToolResult set = RunTool({"set", file.string(), "--code-page", row.codePage, row.text});
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_EQ(set.err, "");
        EXPECT_NE(set.out.find("new value: " + QuoteText(row.text) + "\n"), std::string::npos) << set.out;
        EXPECT_EQ(ReadFileBytes(file), WithDbSystem(row.bytes));
        EXPECT_EQ(RunTool({"get", file.string(), "--code-page", row.codePage}).out, row.text + "\n");
        EXPECT_NE(RunTool({"show", file.string(), "--code-page", row.codePage}).out.find(QuoteText(row.text)),
                  std::string::npos);

        // A new record's section, key and value, and a selector, alike.
        const std::string section = "S" + row.text;
        const ToolResult add = RunTool({"add", file.string(), "--code-page", row.codePage, "--section", section,
                                        "--key", "K", "--number", "8", row.text});
        EXPECT_EQ(add.status, 0) << add.err;
        EXPECT_EQ(ReadFileBytes(file),
                  WithDbSystem(row.bytes) + ";S" + row.bytes + ";\r\n8;K;" + EncipherHexValue(row.bytes) + "\r\n");
        EXPECT_EQ(RunTool({"get", file.string(), "--code-page", row.codePage, "--section", section}).out,
                  row.text + "\n");
        EXPECT_EQ(RunTool({"remove", file.string(), "--code-page", row.codePage, "--section", section}).status, 0);
        EXPECT_EQ(ReadFileBytes(file), WithDbSystem(row.bytes));
    }
}

#ifndef _WIN32
// Bytes the code page has no character for (in 65001 bytes of no UTF-8
// sequence, a lead byte cut short at the end among them) are no text: get
// prints them as they are, show and JSON escape them as they escape such
// bytes without a code page, and a note names them. (Windows reads them as
// the code page's default character, as its launcher does.)
TEST(CodePage, ShowsBytesTheCodePageLacksEscapedWithANote) {
    const struct {
        const char* codePage;
        std::string bytes;
        std::string quoted;  // as show quotes it
        std::string json;
        std::string listed;  // as the note lists them
    } rows[] = {
        {"1252", "A\x81", R"('A'$'\x81')", R"("A\uDC81")", "byte 0x81, shown as the byte it is"},
        {"932", "A\x83", R"('A'$'\x83')", R"("A\uDC83")", "byte 0x83, shown as the byte it is"},
        {"65001", "A\xC3", R"('A'$'\xC3')", R"("A\uDCC3")", "byte 0xC3, shown as the byte it is"},
        {"65001", "\xF4\x90\x80\x80", R"($'\xF4\x90\x80\x80')", R"("\uDCF4\uDC90\uDC80\uDC80")",
         "bytes 0x80, 0x90, 0xF4, shown as the bytes they are"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage + (" " + row.quoted));
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", WithDbSystem(row.bytes));
        const std::string note = "the file's code page has no character for the " + row.listed +
                                 ", escaped as bytes of no text are (\\xNN; in JSON \\uDCNN)";
        const ToolResult show = RunTool({"show", file.string(), "--code-page", row.codePage});
        EXPECT_EQ(show.status, 0);
        EXPECT_NE(show.out.find("value " + row.quoted + "  <- the launcher's record\n"), std::string::npos) << show.out;
        EXPECT_NE(show.out.find("note: " + note + "\n"), std::string::npos) << show.out;
        const ToolResult get = RunTool({"get", file.string(), "--code-page", row.codePage});
        EXPECT_EQ(get.out, row.bytes + "\n");
        EXPECT_EQ(get.err, "vestropa-config: " + file.string() + ": warning: " + note + "\n");
        for (const char* command : {"get", "show"}) {
            const ToolResult json = RunTool({command, file.string(), "--json", "--code-page", row.codePage});
            EXPECT_NE(json.out.find("\"value\":" + row.json), std::string::npos) << json.out;
            EXPECT_NE(json.out.find(R"({"kind":"unmappedBytes","line":null,"lastLine":null,"count":1,"problem":null,)"
                                    R"("text":)" +
                                    JsonString(note) + "}"),
                      std::string::npos)
                << json.out;
        }
    }
}
#endif

// Where the code page has no character, or only a look-alike (code page
// 932 would take the yen sign as 0x5C, which reads back as "\"), the value
// is refused, with the character, and the file stays as it was.
TEST(CodePage, RefusesACharacterTheCodePageLacks) {
    const struct {
        const char* codePage;
        std::string text;
        const char* character;
    } rows[] = {
        {"1252", "\xCE\xA9mega", "U+03A9"},       // Ωmega
        {"1252", "A\xC4\x80", "U+0100"},          // AĀ
        {"932", "M\xC3\xBCller", "U+00FC"},       // Müller
        {"932", "C:\xC2\xA5X", "U+00A5"},         // C:¥X
        {"932", "\xE3\x80\x9C", "U+301C"},        // 〜, which 932 has only as ～
        {"1251", "\xC3\x89T\xC3\x89", "U+00C9"},  // ÉTÉ
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.character);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
        for (const char* command : {"set", "add"}) {
            std::vector<std::string> arguments = {command, file.string(), "--code-page", row.codePage};
            if (command == "add"s) arguments.insert(arguments.end(), {"--section", "S", "--key", "K", "--number", "1"});
            arguments.push_back(row.text);
            const ToolResult result = RunTool(arguments);
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find("holds "s + row.character + ", which code page " + row.codePage +
                                      " lacks (no look-alike is taken); the file is unchanged\n"),
                      std::string::npos)
                << result.err;
            EXPECT_EQ(ReadFileBytes(file), SampleFile("MSSQL"));
        }
    }
}

// The refusal names its real cause: a value that is no UTF-8 at all, and
// a character whose second byte in code page 932 is 0x5C, a separator.
TEST(CodePage, NamesTheRealCauseOfARefusedValue) {
    const struct {
        const char* codePage;
        std::string text;
        std::string cause;
    } rows[] = {
        {"1252", "\xC9",
         "the value given is not UTF-8 text (its byte 1, 0xC9, is no UTF-8): --code-page 1252 takes "
         "the value as UTF-8 text and stores it in that code page; the file is unchanged\n"},
        {"65001", "AB\xC3", "the value given is not UTF-8 text (its byte 3, 0xC3, is no UTF-8)"},
        {"932", "\xE8\xA1\xA8",  // 表, 95 5C
         "the launcher starts nothing: in code page 932 U+8868 is stored as the bytes 95 5C, and its second byte "
         "0x5C is what Windows reads as a path separator; --allow-no-program"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.codePage);
        TempTree tree;
        const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
        // A new record is not the launcher's: only set names the separator.
        for (const char* command : {"set", row.codePage == "932"s ? "set" : "add"}) {
            std::vector<std::string> arguments = {command, file.string(), "--code-page", row.codePage};
            if (command == "add"s) arguments.insert(arguments.end(), {"--section", "S", "--key", "K", "--number", "1"});
            arguments.push_back(row.text);
            const ToolResult result = RunTool(arguments);
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.err.find(row.cause), std::string::npos) << result.err;
            EXPECT_EQ(ReadFileBytes(file), SampleFile("MSSQL"));
        }
    }
}

// Only a Windows ANSI code page, by its number: no name, and no path, ever
// reaches the system's conversion.
TEST(CodePage, TakesOnlyAWindowsAnsiCodePage) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    for (const std::string codePage : {"12", "437", "utf-8", "CP1252", "../../../usr/lib/gconv/x", "1252x", "", "-1"}) {
        SCOPED_TRACE(codePage);
        const ToolResult result = RunTool({"get", file.string(), "--code-page=" + codePage});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("--code-page takes a Windows ANSI code page (874, 932, "), std::string::npos)
            << result.err;
    }
    EXPECT_EQ(RunTool({"get", file.string(), "--code-page", "1252", "--code-page", "1252"}).status, 2);
}

// On POSIX a value is stored as the bytes given; outside ASCII a Windows
// launcher reads other characters, and set and add say which. On Windows
// the value is stored in the ANSI code page (or refused where it lacks a
// character): no such warning.
TEST(CodePage, WarnsOfAValueStoredAsTheBytesGiven) {
    TempTree tree;
    const fs::path file = tree.Write("kalverion.ini", SampleFile("MSSQL"));
    const ToolResult set = RunTool({"set", file.string(), "\xC3\x89T\xC3\x89"});
    const ToolResult add =
        RunTool({"add", file.string(), "--json", "--section", "S", "--key", "K", "--number", "1", "\xC3\xA9"});
#ifdef _WIN32
    EXPECT_EQ(set.err.find("stored as the bytes given"), std::string::npos) << set.err;
    EXPECT_EQ(add.out.find("bytesStoredAsGiven"), std::string::npos) << add.out;
#else
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(add.status, 0) << add.err;
    // What code page 1252 reads: "Ã‰TÃ‰".
    EXPECT_NE(set.err.find(": warning: the value '\xC3\x89T\xC3\x89' is stored as the bytes given"), std::string::npos)
        << set.err;
    EXPECT_NE(set.err.find("'\xC3\x83\xE2\x80\xB0T\xC3\x83\xE2\x80\xB0'"), std::string::npos) << set.err;
    EXPECT_EQ(ReadFileBytes(file).find(EncipherHexValue("\xC9T\xC9")), std::string::npos);
    EXPECT_NE(
        add.out.find(
            R"("kind":"bytesStoredAsGiven","line":10,"lastLine":10,"count":1,"problem":null,"text":"the value 'é' is stored)"),
        std::string::npos)
        << add.out;
#endif
    // ASCII reads the same everywhere: no warning.
    EXPECT_EQ(RunTool({"set", file.string(), "MSSQL"}).err, "");
}

}  // namespace
