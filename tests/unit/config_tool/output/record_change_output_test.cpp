// The words of add and remove: their reports, the refusals only they meet,
// and the words of the file's code page.

#include "config_tool/output/record_change_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "config_tool/output/edit_refusal_output.h"
#include "config_tool/output/given_text_output.h"
#include "config_tool/output/shell_quoting.h"
#include "tests/support/json_outputs.h"

namespace {

FileRecord Record(long headLine, std::int32_t number, const char* section, const char* key, bool launchers = false) {
    FileRecord record;
    record.headLine = headLine;
    record.entryLine = headLine + 1;
    record.number = number;
    record.section = section;
    record.key = key;
    record.hexValue = "9436E252931294EB";
    record.isLaunchersRecord = launchers;
    record.secret = std::string(key).find("PASSWORD") != std::string::npos;
    return record;
}

ConfigEditResult Replaced() {
    ConfigEditResult result;
    result.way = ConfigEditWay::kReplaced;
    return result;
}

// An expected text written with POSIX quotes, in the system's quoting.
std::string Quoted(const std::string& text) { return QuoteText(text); }

TEST(RecordChangeOutput, ReportsTheRecordAdded) {
    RecordAdd add;
    add.record = Record(9, 0, "DATABASE", "DB_SYSTEM", true);
    add.lineEndAddedTo = 8;
    add.endedRecord = Record(7, 4, "DATABASE", "DB_NAME");
    add.variantProgram = "VESTROPA_ORACLE.EXE";
    std::ostringstream text;
    WriteAddReport(text, add, "ORACLE", Replaced(), false, false);
    EXPECT_EQ(text.str(),
              "record: lines 9,10: number 0, section " + Quoted("DATABASE") + ", key " + Quoted("DB_SYSTEM") +
                  " (the launcher's record: no earlier record is)\nvalue: " + Quoted("ORACLE") +
                  "\nthe launcher starts: " + Quoted("VESTROPA_ORACLE.EXE") +
                  "\nnote: line 8, the last, had no line end: it is ended first, in the file's line ends, "
                  "so the launcher's walk reads the value of lines 7,8: number 4, section " +
                  Quoted("DATABASE") + ", key " + Quoted("DB_NAME") +
                  ", which it read as empty before\nrecord added: replaced (a replacement took the old one's "
                  "place)\n");
    std::ostringstream json;
    WriteAddReport(json, add, "ORACLE", Replaced(), true, false);
    KeepJsonOutput("add", json.str());
    EXPECT_NE(json.str().find(R"("variantProgram":{"name":"VESTROPA_ORACLE.EXE"},"result":"replaced")"),
              std::string::npos)
        << json.str();
    EXPECT_NE(json.str().find(R"({"kind":"lineEndAdded","line":8,"lastLine":8,"count":1,"problem":null,)"),
              std::string::npos)
        << json.str();

    // A secret: masked, a dry run.
    RecordAdd secret;
    secret.record = Record(11, 5, "DATABASE", "DB_PASSWORD");
    ConfigEditResult dry;
    dry.way = ConfigEditWay::kPlannedOnly;
    dry.wouldBe = ConfigEditWay::kReplaced;
    std::ostringstream masked;
    WriteAddReport(masked, secret, "s3cret", dry, false, false);
    EXPECT_EQ(masked.str(), "record: lines 11,12: number 5, section " + Quoted("DATABASE") + ", key " +
                                Quoted("DB_PASSWORD") +
                                "\nvalue: ********\ndry run: nothing written; it would replace the file (a replacement "
                                "would take the old one's place)\n");
}

TEST(RecordChangeOutput, ReportsTheRecordRemovedAndWhatTheLauncherReadsThen) {
    RecordRemoval removal;
    removal.record = Record(5, 3, "DATABASE", "DB_SYSTEM", true);
    removal.value = "MSSQL";
    removal.launchersRecordAfter = Record(7, 0, "LATER", "OTHER", true);
    removal.launchersValueAfter = "ORACLE";
    removal.variantProgramAfter = "VESTROPA_ORACLE.EXE";
    std::ostringstream text;
    WriteRemovalReport(text, removal, Replaced(), false, false);
    EXPECT_EQ(text.str(), "record: lines 5,6: number 3, section " + Quoted("DATABASE") + ", key " +
                              Quoted("DB_SYSTEM") + " (the launcher's record)\nvalue: " + Quoted("MSSQL") +
                              "\nthe launcher now reads lines 7,8: number 0, section " + Quoted("LATER") + ", key " +
                              Quoted("OTHER") + " and starts " + Quoted("VESTROPA_ORACLE.EXE") +
                              "\nrecord removed: replaced (a replacement took the old one's place)\n");
    std::ostringstream json;
    WriteRemovalReport(json, removal, Replaced(), true, false);
    KeepJsonOutput("remove", json.str());

    removal.launchersRecordAfter.reset();
    removal.launchersValueAfter.clear();
    removal.variantProgramAfter = "VESTROPA_.EXE";
    std::ostringstream none;
    WriteRemovalReport(none, removal, Replaced(), false, false);
    EXPECT_NE(none.str().find("\nthe launcher now finds no record and looks for " + Quoted("VESTROPA_.EXE") + "\n"),
              std::string::npos)
        << none.str();
    std::ostringstream noneJson;
    WriteRemovalReport(noneJson, removal, Replaced(), true, false);
    KeepJsonOutput("remove", noneJson.str());
    EXPECT_NE(noneJson.str().find(R"("launchersRecordAfter":null,"variantProgram":{"name":"VESTROPA_.EXE"})"),
              std::string::npos)
        << noneJson.str();
}

TEST(RecordChangeOutput, WordsTheRefusalsOfANewRecordAndOfARemoval) {
    using Kind = EditRefusalKind;
    const auto refusal = [](Kind kind, long line = 0, RecordField field = RecordField::kSection) {
        EditRefusal made;
        made.kind = kind;
        made.line = line;
        made.field = field;
        return made;
    };
    EditRefusal exists = refusal(Kind::kRecordExists, 7);
    exists.selection.record = Record(7, 4, "DATABASE", "DB_NAME");
    EditRefusal longHead = refusal(Kind::kHeadLineTooLong);
    longHead.lineLength = 201;
    EditRefusal longKey = refusal(Kind::kKeyTooLong);
    longKey.lineLength = 400;
    longKey.fits = 379;
    EditRefusal blank = refusal(Kind::kNewRecordShifted, 9);
    blank.selection.shift = {PairingShift::kBlankLine, 9};
    EditRefusal launchers = refusal(Kind::kRemovesLaunchersRecord, 5);
    launchers.selection.record = Record(5, 3, "DATABASE", "DB_SYSTEM", true);
    launchers.launchersRecordAfter = Record(9, 0, "LATER", "OTHER", true);
    launchers.launchersValueAfter = "";
    launchers.variantProgramAfter = "VESTROPA_.EXE";
    launchers.name = NameProblem::kEmpty;
    EditRefusal lastOne = launchers;
    lastOne.name = NameProblem::kNone;
    lastOne.launchersRecordAfter.reset();
    lastOne.launchersValueAfter.clear();
    lastOne.variantProgramAfter = "VESTROPA_.EXE";
    const struct {
        EditRefusal refusal;
        ToolCommand command;
        std::string text;
    } rows[] = {
        {exists, ToolCommand::kAdd,
         "a record with this section and key exists: lines 7,8: number 4, section " + Quoted("DATABASE") + ", key " +
             Quoted("DB_NAME") + "; set changes its value; the file is unchanged"},
        {refusal(Kind::kFieldEmpty), ToolCommand::kAdd,
         "the section is empty: the launcher would read an empty section field as the rest of its line; the file is "
         "unchanged"},
        {refusal(Kind::kFieldSemicolon, 0, RecordField::kKey), ToolCommand::kAdd,
         "the key holds \";\", which separates the fields of a line; the file is unchanged"},
        {refusal(Kind::kFieldLineBreak, 0, RecordField::kKey), ToolCommand::kAdd,
         "the key holds a line break; a field is one line of text; the file is unchanged"},
        {refusal(Kind::kFieldZeroByte), ToolCommand::kAdd,
         "the section holds a zero byte, where the launcher's reading of its line ends; the file is unchanged"},
        {longHead, ToolCommand::kAdd,
         "the section is too long: its head line would be 201 characters and the launcher reads at most 199; the "
         "file is unchanged"},
        {longKey, ToolCommand::kAdd,
         "the key is too long: its entry line would be 400 characters and the launcher reads at most 399, which "
         "leaves no room for a value; with this number a key may have at most 379 characters; the file is "
         "unchanged"},
        {refusal(Kind::kTextEnded, 12), ToolCommand::kAdd,
         "the file's text ends at a byte 0x1A on line 12: the launcher reads nothing after it, so a record added at "
         "the end would never be read; the file is unchanged"},
        {blank, ToolCommand::kAdd,
         "a new record after line 9 would pair its lines otherwise than they look: line 9 is blank, yet counts as a "
         "line of a record; remove it so that the lines pair as they look, then add the record; the file is "
         "unchanged"},
        {refusal(Kind::kNewRecordShifted, 9), ToolCommand::kAdd,
         "a new record after line 9 would pair its lines otherwise than they look: line 9 is a head line without "
         "its entry line, and the new head line would be read as its entry line; mend it so that the lines pair as "
         "they look, then add the record; the file is unchanged"},
        {launchers, ToolCommand::kRemove,
         "lines 5,6: number 3, section " + Quoted("DATABASE") + ", key " + Quoted("DB_SYSTEM") +
             " is the launcher's record: without it the launcher reads lines 9,10: number 0, section " +
             Quoted("LATER") + ", key " + Quoted("OTHER") +
             ", where the database system is empty: the launcher looks for VESTROPA_.EXE; --allow-no-program "
             "removes it all the same; the file is unchanged"},
        {lastOne, ToolCommand::kRemove,
         "lines 5,6: number 3, section " + Quoted("DATABASE") + ", key " + Quoted("DB_SYSTEM") +
             " is the launcher's record: without it no record is the launcher's, and the launcher looks for " +
             Quoted("VESTROPA_.EXE") + "; --allow-no-program removes it all the same; the file is unchanged"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(EditRefusalText(row.refusal, RecordSelector{}, row.command), row.text);
    }
    // A record that is no more to be found: as set says it, for remove.
    EditRefusal shifted = refusal(Kind::kShiftedPairing);
    shifted.selection.record = Record(3, 0, "S", "K");
    shifted.selection.shift = {PairingShift::kBlankLine, 1};
    EXPECT_EQ(EditRefusalText(shifted, RecordSelector{}, ToolCommand::kRemove),
              "the record to remove, lines 3,4, pairs its lines otherwise than they look: line 1 is blank, yet counts "
              "as a line of a record; remove it (or add a line beside it) so that the lines pair as they look, then "
              "remove it; the file is unchanged");
}

TEST(RecordChangeOutput, WordsTheFilesCodePage) {
    EXPECT_EQ(ValueNotInCodePageFailure(std::string("\xCE\xA9mega"), 1252, U'\u03A9').text,
              "the value " + Quoted("\xCE\xA9mega") +
                  " holds U+03A9, which code page 1252 lacks (no look-alike is taken); the file is unchanged");
    EXPECT_EQ(ValueNotInCodePageFailure(std::nullopt, 932, std::nullopt).text,
              "the value holds a character code page 932 lacks (no look-alike is taken); the file is unchanged");
    const Failure unavailable = CodePageUnavailableFailure(932, "invalid argument");
    EXPECT_STREQ(unavailable.kind, "codePageUnavailable");
    EXPECT_EQ(unavailable.text, "code page 932 cannot be converted here: invalid argument");
    for (const char* command : {"get", "show", "set", "add", "remove"}) {
        std::ostringstream json;
        WriteJsonFailure(json, std::nullopt, unavailable, 1);
        KeepJsonOutput(command, json.str());
    }
    // Only POSIX stores a value as the bytes given; there they show as
    // they are.
    FileRecord record = Record(5, 3, "DATABASE", "DB_SYSTEM", true);
    const BytesAsGiven note{1252, "\xC3\x83\xE2\x80\xB0T\xC3\x83\xE2\x80\xB0"};
#ifndef _WIN32
    EXPECT_EQ(BytesAsGivenText(record, "\xC3\x89T\xC3\x89", note, false),
              "the value " + Quoted("\xC3\x89T\xC3\x89") +
                  " is stored as the bytes given, and a Windows launcher reads them in its ANSI code page: in code "
                  "page 1252 as " +
                  Quoted("\xC3\x83\xE2\x80\xB0T\xC3\x83\xE2\x80\xB0") +
                  " (--code-page CP stores the value in a Windows code page)");
#endif
    record.secret = true;
    EXPECT_EQ(BytesAsGivenText(record, "x\xC3\xA9", note, false),
              "the value ******** is stored as the bytes given, and a Windows launcher reads them in its ANSI code "
              "page: in code page 1252 as ******** (--code-page CP stores the value in a Windows code page)");
}

// add and remove, as every edit, tell of a lock they passed over and of the
// replacements of killed sets they removed.
TEST(RecordChangeOutput, TellsWhatEveryEditOfTheFileTellsOf) {
    ConfigEditResult result = Replaced();
    result.leftovers = {"/srv/kalverion.ini.vestropa-config-17.tmp"};
    result.lockPassedOver = {LockHolder{4242, "flock", 1002, "admin2", WriteVerdict::kMayNotWrite}};
    RecordAdd add;
    add.record = Record(9, 1, "S", "K");
    RecordRemoval removal;
    removal.record = Record(3, 1, "S", "K");
    for (const bool json : {false, true}) {
        std::ostringstream added;
        std::ostringstream removed;
        WriteAddReport(added, add, "x", result, json, false);
        WriteRemovalReport(removed, removal, result, json, false);
        for (const auto& [command, report] : {std::pair{"add", added.str()}, std::pair{"remove", removed.str()}}) {
            if (json) {
                KeepJsonOutput(command, report);
                EXPECT_NE(report.find(R"({"kind":"lockPassedOver",)"), std::string::npos) << report;
                EXPECT_NE(report.find(R"({"kind":"leftoverTemporaryRemoved",)"), std::string::npos) << report;
            } else {
                EXPECT_NE(report.find("\nnote: removed " + Quoted(result.leftovers[0])), std::string::npos) << report;
            }
        }
    }
}

}  // namespace
