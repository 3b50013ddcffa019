// The words of set's refusals and failures.

#include "config_tool/output/set_output.h"
#include "config_tool/output/edit_failure_output.h"
#include "config_tool/output/edit_refusal_output.h"
#include "config_tool/output/lock_output.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "config_tool/output/json_writer.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/shell_quoting.h"
#include "tests/support/json_outputs.h"

namespace {

EditRefusal Refusal(EditRefusalKind kind, long line = 0) {
    EditRefusal refusal;
    refusal.kind = kind;
    refusal.line = line;
    return refusal;
}

TEST(SetOutput, WordsEveryRefusal) {
    using Kind = EditRefusalKind;
    EditRefusal tooLong = Refusal(Kind::kValueTooLong, 2);
    tooLong.lineLength = 413;
    tooLong.fits = 184;
    EditRefusal nothingFits = tooLong;
    nothingFits.fits = 0;
    const struct {
        EditRefusal refusal;
        const char* text;
    } rows[] = {
        {Refusal(Kind::kValueZeroByte), "the value holds a zero byte, where the lookup would end it"},
        {Refusal(Kind::kValueLineBreak), "the value holds a line break; a value is one line of text"},
        {Refusal(Kind::kPairedAcrossLongLine, 1),
         "the record read from line 1 is paired across an over-long line, not as the file shows it; mend the file "
         "first"},
        {Refusal(Kind::kEntryLineTooLong, 2),
         "the entry line (line 2) is longer than 399 characters: the launcher reads it in pieces and its value as "
         "empty"},
        {Refusal(Kind::kEntryLineZeroByte, 2),
         "the entry line (line 2) holds a zero byte, where the launcher's reading of it ends"},
        {Refusal(Kind::kNoLineEnd, 2),
         "the entry line (line 2) has no line end (it is the last line of the text): the launcher reads its value as "
         "empty; end the line first"},
        {Refusal(Kind::kEntryLineTextEnded, 2),
         "the entry line (line 2) ends at a byte 0x1A, which ends the file's text: the launcher reads nothing after "
         "it, so the line has no line end and its value reads as empty; remove the 0x1A first"},
        {Refusal(Kind::kNoValueField, 2),
         "the entry line (line 2) has fewer than two \";\", so it has no value field of its own"},
        {Refusal(Kind::kEmptyKeyField, 2),
         "the entry line (line 2) has an empty key field, which reads as the rest of the line: the key would change "
         "with the value"},
        {tooLong,
         "the value is too long: its entry line would be 413 characters and the launcher reads at most 399; here a "
         "value of at most 184 bytes fits"},
        {nothingFits,
         "the value is too long: its entry line would be 413 characters and the launcher reads at most 399; here no "
         "value fits"},
        {Refusal(Kind::kEntryLineNotInBytes, 2), "the entry line (line 2) cannot be found in the file's bytes"},
        {Refusal(Kind::kNoReadBack), "the new value would not read back as written; the file is unchanged"},
    };
    for (const auto& row : rows) EXPECT_EQ(EditRefusalText(row.refusal, RecordSelector{}), row.text);

    EditRefusal miss = Refusal(Kind::kNoRecord);
    miss.selection.keyInOtherCase = "DB_NAME";
    RecordSelector selector;
    selector.key = "db_name";
    EXPECT_EQ(EditRefusalText(miss, selector), SelectionMissText(selector, miss.selection));

    // A blank line before the record the selector names.
    Selection hidden;
    hidden.hiddenByShift = FileRecord{};
    hidden.hiddenByShift->headLine = 2;
    hidden.hiddenByShift->entryLine = 3;
    hidden.hidingShift = {PairingShift::kBlankLine, 1};
    selector.key = "DB_SYSTEM";
    EXPECT_EQ(
        SelectionMissText(selector, hidden),
        "no record with key " + QuoteText("DB_SYSTEM") +
            " as the launcher reads the file: the lines 2,3 look like one, but line 1 "
            "is blank, yet counts as a line of a record, so they pair with the lines beside them; mend the file so "
            "that the lines pair as they look");
}

TEST(SetOutput, WordsEveryFailure) {
    const auto failure = [](EditFailure kind, SystemFailure system = {}, bool unchanged = true) {
        ConfigEditResult result;
        result.failure = kind;
        result.system = std::move(system);
        result.fileUnchanged = unchanged;
        return EditFailureText(result);
    };
    EXPECT_EQ(failure(EditFailure::kNotOpened, StepFailure(SystemStep::kOpen, "loop")), "cannot be opened: loop");
    EXPECT_EQ(failure(EditFailure::kReadOnly),
              "is read-only; nothing written (--force writes it and keeps it read-only)");
    // A mount the system does not name is left out.
    EXPECT_EQ(failure(EditFailure::kReadOnlyFileSystem),
              "is on a read-only file system, which keeps everyone, root too, from changing it; nothing written");
    EXPECT_EQ(failure(EditFailure::kChanged), "changed while being edited; nothing written");
    EXPECT_EQ(failure(EditFailure::kFailed, StepFailure(SystemStep::kRead, "input/output error")),
              "cannot be read: input/output error; the file is unchanged");
    EXPECT_EQ(failure(EditFailure::kUnflushed, StepFailure(SystemStep::kFlushDirectory, "x", "/d")),
              "the new value is in place, but cannot flush the directory /d to the disk: x");
    EXPECT_EQ(failure(EditFailure::kInUseOtherLength),
              "is in use by running programs, which keep it from being replaced: a value of the same length is "
              "written in place, one of another length needs those programs ended first; the file is unchanged");
    EXPECT_EQ(failure(EditFailure::kInPlaceFailed, StepFailure(SystemStep::kWriteValueInPlace, "lock violation")),
              "is in use by running programs, and writing in place failed: lock violation; the file is unchanged");
    EXPECT_EQ(failure(EditFailure::kInPlaceNotReadBack, {}, false),
              "is in use by running programs; the value written in place does not read back; check the file");
    EXPECT_EQ(failure(EditFailure::kReplacedRepeatedly), "is replaced again and again by another program; try again");
    // Written in place: what the file holds once a failure is past, and a
    // change that would move too much.
    ConfigEditResult inPlace;
    inPlace.failure = EditFailure::kInPlaceFailed;
    inPlace.inPlace = InPlaceCause::kDirectoryNotWritable;
    inPlace.system = StepFailure(SystemStep::kReserve, "no space left on device");
    EXPECT_EQ(
        EditFailureText(inPlace),
        "cannot be written in place, as it must be (the file's directory takes no replacement from this user): has "
        "no room on the disk to grow by the change: no space left on device; the file is unchanged");
    inPlace.system = StepFailure(SystemStep::kFlush, "input/output error");
    inPlace.fileUnchanged = false;
    inPlace.fileChanged = true;
    EXPECT_EQ(EditFailureText(inPlace),
              "cannot be written in place, as it must be (the file's directory takes no replacement from this user): "
              "cannot flush the file to the disk: input/output error; the file holds the change");
    inPlace.failure = EditFailure::kInPlaceTooFar;
    inPlace.inPlace = InPlaceCause::kOwnerNotKept;
    inPlace.restLength = 2000000;
    EXPECT_EQ(
        EditFailureText(inPlace),
        "must be written in place (this user cannot give a replacement the file's owner and group), and the change "
        "moves the 2000000 bytes after it, more than a write in place holds (1 MiB); the file is unchanged (run "
        "set as the file's owner or as root, so that a replacement takes its place)");
    EXPECT_EQ(failure(EditFailure::kNotPermitted), "is not writable by this user (permission denied); nothing written");
    EXPECT_EQ(failure(EditFailure::kReadOnlyNotPermitted),
              "is read-only, and this user may not write it (permission denied); nothing written");

    ConfigEditResult linked;
    linked.failure = EditFailure::kHardLinks;
    linked.otherLinks = 1;
    EXPECT_EQ(EditFailureText(linked),
              "has 2 names (hard links): set puts a replacement in its place under this name alone, and the other name "
              "would keep the old value; nothing written (--break-hard-links sets it so all the same)");
    linked.otherLinks = 2;
    EXPECT_NE(EditFailureText(linked).find("has 3 names (hard links): set puts a replacement in its place under this "
                                           "name alone, and the other 2 names would keep the old value;"),
              std::string::npos);

    ConfigEditResult left;
    left.failure = EditFailure::kLeftBeside;
    left.system = StepFailure(SystemStep::kReplace, "x (error 1176)");
    left.system.laterMessage = "y (error 183)";
    left.leftBeside = "C:\\p\\kalverion.ini.vestropa-config-1.tmp";
    EXPECT_EQ(EditFailureText(left),
              "cannot put the replacement in its place: x (error 1176), then y (error 183); the old "
              "file is gone, and the new value is in " +
                  QuoteText(left.leftBeside) + ": give that file the old one's name");
}

// The wait for a lock another holds, as set says it at once, and as it
// says it gave up: who holds it (where the system tells), which lock, how
// long.
TEST(SetOutput, WordsAWaitForAnotherLockAndGivingUp) {
    const auto wait = [](EditLock lock, long process, const char* program, long long milliseconds) {
        EditWait told;
        told.lock = lock;
        told.holderProcess = process;
        told.holderProgram = program;
        told.limit = std::chrono::milliseconds(milliseconds);
        return told;
    };
    const std::string flock = "another editor (process 4242, " + QuoteText("flock") + ")";
    const struct {
        EditWait wait;
        std::string notice;  // empty: not asked
        std::string gaveUp;
    } rows[] = {
        {wait(EditLock::kEditors, 4242, "flock", 10000),
         flock + " holds the editors' lock on the file: set waits for it, at most 10 seconds",
         flock + " held the editors' lock on the file for 10 seconds; set gave up: nothing written (--wait SECONDS "
                 "sets how long set waits)"},
        {wait(EditLock::kEditors, 0, "", 1000),
         "another editor holds the editors' lock on the file: set waits for it, at most 1 second",
         "another editor held the editors' lock on the file for 1 second; set gave up: nothing written (--wait SECONDS "
         "sets how long set waits)"},
        {wait(EditLock::kEditors, 7, "", 250),
         "another editor (process 7) holds the editors' lock on the file: set waits for it, at most 0.25 seconds", ""},
        {wait(EditLock::kEditors, 7, "", 0), "",
         "another editor (process 7) holds the editors' lock on the file; nothing written (--wait SECONDS lets set "
         "wait for it)"},
        {wait(EditLock::kValueRange, 0, "", 1500),
         "another program holds a lock on the value's bytes, which a write in place changes: set waits for it, at most "
         "1.5 seconds",
         "is in use by running programs, and another program held a lock on the value's bytes for 1.5 seconds; set "
         "gave up: nothing written (--wait SECONDS sets how long set waits)"},
    };
    for (const auto& row : rows) {
        if (!row.notice.empty()) {
            EXPECT_EQ(EditWaitText(row.wait), row.notice);
        }
        ConfigEditResult result;
        result.failure = row.wait.lock == EditLock::kEditors ? EditFailure::kLockHeld : EditFailure::kValueRangeLocked;
        result.wait = row.wait;
        if (!row.gaveUp.empty()) {
            EXPECT_EQ(EditFailureText(result), row.gaveUp);
        }
    }
}

// The report's last line and the JSON result: how the value reached the
// file, or would in a dry run, and the hard links left with the old value.
TEST(SetOutput, ReportsTheWayAndTheHardLinksKeepingTheOldValue) {
    ValueEdit edit;
    edit.record.headLine = 5;
    edit.record.entryLine = 6;
    edit.oldValue = "MSSQL";
    const auto result = [](ConfigEditWay way, ConfigEditWay wouldBe, std::uint64_t otherLinks,
                           InPlaceCause inPlace = InPlaceCause::kNone,
                           InPlaceReading reading = InPlaceReading::kOldOrNew) {
        ConfigEditResult done;
        done.way = way;
        done.wouldBe = wouldBe;
        done.otherLinks = otherLinks;
        done.inPlace = inPlace;
        done.reading = reading;
        return done;
    };
    using Way = ConfigEditWay;
    using Cause = InPlaceCause;
    using Reading = InPlaceReading;
    const struct {
        ConfigEditResult result;
        const char* line;
        const char* json;  // what the JSON object ends with
    } rows[] = {
        {result(Way::kReplaced, Way::kUnchanged, 0), "value set: replaced (a replacement took the old one's place)\n",
         R"("result":"replaced","dryRun":false,"inPlace":null,"hardLinksKeepingOldValue":0,"notes":[]})"},
        {result(Way::kReplaced, Way::kUnchanged, 1),
         "value set: replaced (a replacement took the old one's place); the file's 1 other hard link keeps the old "
         "value\n",
         R"("result":"replaced","dryRun":false,"inPlace":null,"hardLinksKeepingOldValue":1,"notes":[]})"},
        {result(Way::kPlannedOnly, Way::kReplaced, 0),
         "dry run: nothing written; it would replace the file (a replacement would take the old one's place)\n",
         R"("result":"replaced","dryRun":true,"inPlace":null,"hardLinksKeepingOldValue":0,"notes":[]})"},
        {result(Way::kPlannedOnly, Way::kReplaced, 2),
         "dry run: nothing written; it would replace the file (a replacement would take the old one's place); the "
         "file's "
         "2 other hard links would keep the old value\n",
         R"("result":"replaced","dryRun":true,"inPlace":null,"hardLinksKeepingOldValue":2,"notes":[]})"},
        {result(Way::kPlannedOnly, Way::kWrittenInPlace, 0, Cause::kInUse),
         "dry run: nothing written; it would write in place (running programs hold the file open)\n",
         R"("result":"writtenInPlace","dryRun":true,"inPlace":{"cause":"inUse","reading":"oldOrNew"},)"
         R"("hardLinksKeepingOldValue":0,"notes":[]})"},
        {result(Way::kWrittenInPlace, Way::kUnchanged, 0, Cause::kInUse),
         "value set: written in place (running programs hold the file open)\n",
         R"("result":"writtenInPlace","dryRun":false,"inPlace":{"cause":"inUse","reading":"oldOrNew"},)"
         R"("hardLinksKeepingOldValue":0,"notes":[]})"},
        // A team's shared file: what a reader at that instant read.
        {result(Way::kWrittenInPlace, Way::kUnchanged, 0, Cause::kOwnerNotKept),
         "value set: written in place (this user cannot give a replacement the file's owner and group; a program "
         "reading the file at that instant read the old or the new bytes of this record)\n",
         R"("result":"writtenInPlace","dryRun":false,"inPlace":{"cause":"ownerNotKept","reading":"oldOrNew"},)"
         R"("hardLinksKeepingOldValue":0,"notes":[]})"},
        {result(Way::kWrittenInPlace, Way::kUnchanged, 0, Cause::kDirectoryNotWritable, Reading::kRestMoving),
         "value set: written in place (the file's directory takes no replacement from this user; a program reading "
         "the file at that instant read the rest of the file while it moved)\n",
         R"("inPlace":{"cause":"directoryNotWritable","reading":"restMoving"},"hardLinksKeepingOldValue":0,)"
         R"("notes":[]})"},
        {result(Way::kPlannedOnly, Way::kWrittenInPlace, 0, Cause::kOwnerNotKept, Reading::kEndChanging),
         "dry run: nothing written; it would write in place (this user cannot give a replacement the file's "
         "owner and group; a program reading the file at that instant would read the file's end as it was, as it "
         "is now, or in between)\n",
         R"("result":"writtenInPlace","dryRun":true,"inPlace":{"cause":"ownerNotKept","reading":"endChanging"},)"
         R"("hardLinksKeepingOldValue":0,"notes":[]})"},
        {result(Way::kUnchanged, Way::kUnchanged, 0),
         "unchanged: the record holds this value already; the file is untouched\n",
         R"("result":"unchanged","dryRun":false,"inPlace":null,"hardLinksKeepingOldValue":0,"notes":[]})"},
    };
    for (const auto& row : rows) {
        std::ostringstream text;
        WriteSetReport(text, edit, "ORACLE", row.result, false, false);
        const std::string line = row.line;
        ASSERT_GE(text.str().size(), line.size());
        EXPECT_EQ(text.str().substr(text.str().size() - line.size()), line) << text.str();
        std::ostringstream json;
        WriteSetReport(json, edit, "ORACLE", row.result, true, false);
        KeepJsonOutput("set", json.str());
        const std::string end = std::string(row.json) + "\n";
        ASSERT_GE(json.str().size(), end.size());
        EXPECT_EQ(json.str().substr(json.str().size() - end.size()), end) << json.str();
    }
}

// The characters after the old value's blocks that the new field leaves
// out are named, a secret's counted only.
TEST(SetOutput, NamesTheCharactersItDropsAfterTheValue) {
    ValueEdit edit;
    edit.record.headLine = 1;
    edit.record.entryLine = 2;
    edit.oldValue = "MSSQL";
    edit.droppedTail = " ;comment";
    ConfigEditResult replaced;
    replaced.way = ConfigEditWay::kReplaced;
    ConfigEditResult dryRun;
    dryRun.way = ConfigEditWay::kPlannedOnly;
    const auto report = [&](const ConfigEditResult& result, bool json) {
        std::ostringstream out;
        WriteSetReport(out, edit, "MSSQL", result, json, false);
        return out.str();
    };
    const std::string said = "note: the 9 characters " + QuoteText(" ;comment") +
                             " after the old value's blocks, which the launcher does not read, are dropped\n";
    EXPECT_NE(report(replaced, false).find(said), std::string::npos) << report(replaced, false);
    EXPECT_NE(report(dryRun, false).find("which the launcher does not read, would be dropped\n"), std::string::npos);
    const std::string json = report(replaced, true);
    KeepJsonOutput("set", json);
    EXPECT_NE(json.find(R"({"kind":"droppedTail","line":2,"lastLine":2,"count":1,"problem":null,)"), std::string::npos)
        << json;
    edit.record.secret = true;
    EXPECT_NE(report(replaced, false).find("note: the 9 characters after the old value's blocks"), std::string::npos)
        << report(replaced, false);
    edit.droppedTail = " ";
    EXPECT_NE(report(replaced, false)
                  .find("note: the character after the old value's blocks, which the launcher "
                        "does not read, is dropped\n"),
              std::string::npos);
}

// What the launcher starts, said so that it agrees with set's warnings: a
// name no file has starts nothing, one with another problem is looked for;
// a secret's program masked, never claimed.
TEST(SetOutput, SaysWhatTheLauncherStartsAsItsWarningsDo) {
    const auto line = [](NameProblem problem, NameProblem before, const std::string& value, bool secret, bool dryRun) {
        ValueEdit edit;
        edit.record.headLine = 1;
        edit.record.entryLine = 2;
        edit.record.isLaunchersRecord = true;
        edit.record.secret = secret;
        edit.oldValue = "MSSQL";
        edit.nameProblem = problem;
        edit.oldNameProblem = before;
        edit.variantProgram = VariantProgramFor(value);
        edit.variantProgramBefore = "VESTROPA_SQLSERVER.EXE";
        ConfigEditResult result;
        result.way = dryRun ? ConfigEditWay::kPlannedOnly : ConfigEditWay::kReplaced;
        std::ostringstream out;
        WriteSetReport(out, edit, value, result, false, false);
        const std::string text = out.str();
        const std::size_t at = text.find("the launcher ");
        return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
    };
    using Name = NameProblem;
    const std::string sqlServer = QuoteText("VESTROPA_SQLSERVER.EXE");
    EXPECT_EQ(line(Name::kNone, Name::kNone, "ORACLE", false, false),
              "the launcher starts: " + QuoteText("VESTROPA_ORACLE.EXE") + " (before: " + sqlServer + ")");
    EXPECT_EQ(line(Name::kNone, Name::kNone, "MSSQL", false, true), "the launcher would start: " + sqlServer);
    EXPECT_EQ(line(Name::kNamesNoFile, Name::kNone, "LEAK/x", true, false),
              "the launcher starts nothing: the database system names no program (before: ********)");
    EXPECT_EQ(line(Name::kNamesNoFile, Name::kNone, "LEAK/x", false, true),
              "the launcher would start nothing: the database system names no program (before: " + sqlServer + ")");
    EXPECT_EQ(line(Name::kBlankAtEnd, Name::kNone, "MSSQL ", false, false),
              "the launcher looks for: " + QuoteText("VESTROPA_MSSQL .EXE") + " (before: " + sqlServer + ")");
    EXPECT_EQ(line(Name::kNone, Name::kNamesNoFile, "ORACLE", true, false),
              "the launcher starts: ******** (before: nothing)");
    // A masked program that changes is said to change.
    EXPECT_EQ(line(Name::kEmpty, Name::kNone, "", true, false), "the launcher looks for: ******** (before: ********)");
}

// Scripts tell set's refusals and failures by kinds, one each, never the
// same for two of them; the system's reason stands apart where it gave
// one. Each failure, kept, matches the schema.
TEST(SetOutput, GivesEveryRefusalAndFailureAKindOfItsOwn) {
    using Kind = EditRefusalKind;
    const struct {
        Kind kind;
        const char* name;
    } refusals[] = {
        {Kind::kValueZeroByte, "valueZeroByte"},
        {Kind::kValueLineBreak, "valueLineBreak"},
        {Kind::kNoRecord, "noRecord"},
        {Kind::kShiftedPairing, "shiftedPairing"},
        {Kind::kNoProgramName, "noProgramName"},
        {Kind::kPairedAcrossLongLine, "pairedAcrossLongLine"},
        {Kind::kEntryLineTooLong, "entryLineTooLong"},
        {Kind::kEntryLineZeroByte, "entryLineZeroByte"},
        {Kind::kNoLineEnd, "noLineEnd"},
        {Kind::kEntryLineTextEnded, "entryLineTextEnded"},
        {Kind::kNoValueField, "noValueField"},
        {Kind::kEmptyKeyField, "emptyKeyField"},
        {Kind::kValueTooLong, "valueTooLong"},
        {Kind::kEntryLineNotInBytes, "entryLineNotInBytes"},
        {Kind::kNoReadBack, "noReadBack"},
        {Kind::kRecordExists, "recordExists"},
        {Kind::kFieldEmpty, "fieldEmpty"},
        {Kind::kFieldSemicolon, "fieldSemicolon"},
        {Kind::kFieldLineBreak, "fieldLineBreak"},
        {Kind::kFieldZeroByte, "fieldZeroByte"},
        {Kind::kHeadLineTooLong, "headLineTooLong"},
        {Kind::kKeyTooLong, "keyTooLong"},
        {Kind::kTextEnded, "textEnded"},
        {Kind::kNewRecordShifted, "newRecordShifted"},
        {Kind::kRemovesLaunchersRecord, "launchersRecord"},
    };
    std::set<std::string> names;
    const auto keep = [&](const Failure& failure) {
        EXPECT_TRUE(names.insert(failure.kind).second) << failure.kind << " names two kinds";
        std::ostringstream json;
        WriteJsonFailure(json, "kalverion.ini", failure, 1);
        KeepJsonOutput("set", json.str());
        return json.str();
    };
    for (const auto& row : refusals) {
        const EditRefusal refusal = Refusal(row.kind, 2);
        const Failure failure = EditRefusalFailure(refusal, RecordSelector{});
        EXPECT_STREQ(failure.kind, row.name);
        EXPECT_EQ(failure.text, EditRefusalText(refusal, RecordSelector{}));
        EXPECT_EQ(failure.systemMessage, "");
        keep(failure);
    }
    const struct {
        EditFailure failure;
        const char* name;
        bool systems;  // it carries the system's failure
    } failures[] = {
        {EditFailure::kNotOpened, "notOpened", true},
        {EditFailure::kReadOnly, "readOnly", false},
        {EditFailure::kImmutable, "immutable", false},
        {EditFailure::kAppendOnly, "appendOnly", false},
        {EditFailure::kReadOnlyFileSystem, "readOnlyFileSystem", false},
        {EditFailure::kNotPermitted, "notPermitted", false},
        {EditFailure::kReadOnlyNotPermitted, "readOnlyNotPermitted", false},
        {EditFailure::kHardLinks, "hardLinks", false},
        {EditFailure::kLockHeld, "lockHeld", false},
        {EditFailure::kValueRangeLocked, "valueRangeLocked", false},
        {EditFailure::kChanged, "changed", false},
        {EditFailure::kFailed, "failed", true},
        {EditFailure::kUnflushed, "unflushed", true},
        {EditFailure::kInUseOtherLength, "inUseOtherLength", false},
        {EditFailure::kInPlaceFailed, "inPlaceFailed", true},
        {EditFailure::kInPlaceNotReadBack, "inPlaceNotReadBack", false},
        {EditFailure::kInPlaceTooFar, "inPlaceTooFar", false},
        {EditFailure::kReplacedRepeatedly, "replacedRepeatedly", false},
        {EditFailure::kLeftBeside, "leftBeside", true},
    };
    std::string failed;
    for (const auto& row : failures) {
        ConfigEditResult result;
        result.failure = row.failure;
        result.system = StepFailure(SystemStep::kWriteReplacement, "disk full");
        result.otherLinks = 1;
        const Failure failure = EditResultFailure(result);
        EXPECT_STREQ(failure.kind, row.name);
        EXPECT_EQ(failure.text, EditFailureText(result));
        EXPECT_EQ(failure.systemMessage, row.systems ? "disk full" : "") << row.name;
        const std::string json = keep(failure);
        if (row.failure == EditFailure::kFailed) failed = json;
    }
    EXPECT_EQ(failed,
              R"({"error":{"kind":"failed","file":"kalverion.ini","fileType":null,"systemMessage":"disk full",)"
              R"("text":"cannot write the replacement beside it: disk full; the file is unchanged"},"status":1})"
              "\n");
}

// set's warnings stand among the notes of its JSON, each with its kind and
// line, as on standard error.
TEST(SetOutput, PutsItsWarningsAmongTheNotesOfItsJson) {
    ValueEdit edit;
    edit.record.headLine = 5;
    edit.record.entryLine = 6;
    edit.record.isLaunchersRecord = true;
    edit.oldValue = "MSSQL";
    edit.shiftedPairing = true;
    edit.missesMappingByCase = true;
    edit.variantProgram = "VESTROPA_mssql.EXE";
    edit.variantProgramBefore = "VESTROPA_SQLSERVER.EXE";
    edit.nameProblem = NameProblem::kNoWindowsName;
    edit.controlCharacters = true;
    edit.outerBlanks = OuterBlanks::kAtEnd;
    FileRecord earlier;
    earlier.headLine = 1;
    earlier.entryLine = 2;
    edit.earlierLaunchersRecord = earlier;
    std::ostringstream err;
    WriteSetWarnings(err, "k.ini", edit, "mssql", false);
    std::ostringstream json;
    WriteSetReport(json, edit, "mssql", ConfigEditResult{}, true, false);
    KeepJsonOutput("set", json.str());
    const std::string notes = json.str().substr(json.str().find(R"("notes":)"));
    std::size_t at = 0;
    for (const char* part :
         {R"({"kind":"shiftedPairing","line":5,"lastLine":5,"count":1,"problem":null,)",
          R"({"kind":"missesMappingByCase","line":6,"lastLine":6,"count":1,"problem":null,)",
          R"({"kind":"programName","line":6,"lastLine":6,"count":1,"problem":{"kind":"noWindowsName"},)",
          R"({"kind":"outerBlank","line":6,"lastLine":6,"count":1,"problem":null,)",
          R"({"kind":"controlCharacters","line":6,"lastLine":6,"count":1,"problem":null,)",
          R"({"kind":"earlierLaunchersRecord","line":1,"lastLine":1,"count":1,"problem":null,)"}) {
        at = notes.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << "\nin:\n" << notes;
    }
    // The same texts as the warnings on standard error, which are five.
    std::istringstream lines(err.str());
    int warnings = 0;
    for (std::string line; std::getline(lines, line); ++warnings) {
        const std::string text = line.substr(line.find(": warning: ") + 11);
        EXPECT_NE(notes.find(JsonString(text)), std::string::npos) << text;
    }
    EXPECT_EQ(warnings, 5);
}

// Where a value from standard input gets a blank at its end on Windows.
TEST(SetOutput, TellsWhereCmdsEchoPutsABlank) {
    EXPECT_EQ(EchoBlankHint(CommandLineConventions::kPosix), "");
    EXPECT_EQ(EchoBlankHint(CommandLineConventions::kWindows),
              " (cmd's `echo X | vestropa-config ...` hands over the blank before the | on standard input; `echo X| "
              "vestropa-config ...` does not)");
    std::ostringstream err;
    WriteEchoBlankHint(err, "k.ini", CommandLineConventions::kWindows);
    EXPECT_EQ(err.str(), "vestropa-config: k.ini: warning: the value read from standard input ends with a blank" +
                             EchoBlankHint(CommandLineConventions::kWindows) + "\n");
    std::ostringstream none;
    WriteEchoBlankHint(none, "k.ini", CommandLineConventions::kPosix);
    EXPECT_EQ(none.str(), "");
}

// A lock set passed over, said with whose it was (every process that holds
// it, a long list cut short), and the replacements of killed sets it removed
// (or, in a dry run, would), in words and among the notes of its JSON.
TEST(SetOutput, TellsOfALockPassedOverAndOfReplacementsKilledSetsLeft) {
    LockHolder holder;
    holder.process = 4242;
    holder.program = "flock";
    holder.user = 1002;
    holder.userName = "admin2";
    const std::string named = "process 4242 (" + QuoteText("flock") + ") of user 1002 (" + QuoteText("admin2") + ")";
    EXPECT_EQ(LockPassedOverText({holder}),
              named +
                  " holds the editors' lock on the file but may not write the file, so its lock holds no edit up: "
                  "set passed it over");
    const std::string several =
        " hold the editors' lock on the file but none of them may write the file, so their lock holds no edit up: "
        "set passed it over";
    EXPECT_EQ(LockPassedOverText({holder, LockHolder{4243, "", -1, "", WriteVerdict::kMayNotWrite}}),
              named + " and process 4243" + several);
    EXPECT_EQ(LockPassedOverText(std::vector<LockHolder>(5, holder)),
              named + ", " + named + ", " + named + ", " + named + " and " + named + several);
    EXPECT_EQ(LockPassedOverText(std::vector<LockHolder>(7, holder)),
              named + ", " + named + ", " + named + ", " + named + " and 3 other processes" + several);
    holder.program.clear();
    holder.user = -1;
    EXPECT_EQ(LockPassedOverText({holder}).substr(0, 43), "process 4242 holds the editors' lock on the");

    ValueEdit edit;
    edit.record.headLine = 5;
    edit.record.entryLine = 6;
    edit.oldValue = "MSSQL";
    const std::string path = "/srv/kalverion.ini.vestropa-config-17.tmp";
    for (const bool dryRun : {false, true}) {
        SCOPED_TRACE(dryRun ? "dry run" : "set");
        ConfigEditResult result;
        result.way = dryRun ? ConfigEditWay::kPlannedOnly : ConfigEditWay::kReplaced;
        result.wouldBe = ConfigEditWay::kReplaced;
        result.leftovers = {path};
        result.lockPassedOver = {holder};
        const std::string left =
            dryRun ? QuoteText(path) +
                         " is a replacement that a set killed before it ended left beside the file: set removes it (a "
                         "dry run does not)"
                   : "removed " + QuoteText(path) +
                         ", a replacement that a set killed before it ended left beside the file";
        std::ostringstream text;
        WriteSetReport(text, edit, "ORACLE", result, false, false);
        const std::string end = "note: " + left + "\n";
        ASSERT_GE(text.str().size(), end.size());
        EXPECT_EQ(text.str().substr(text.str().size() - end.size()), end) << text.str();
        std::ostringstream json;
        WriteSetReport(json, edit, "ORACLE", result, true, false);
        KeepJsonOutput("set", json.str());
        const std::string notes = json.str().substr(json.str().find(R"("notes":)"));
        EXPECT_NE(
            notes.find(R"({"kind":"lockPassedOver","line":null,"lastLine":null,"count":1,"problem":null,"text":)" +
                       JsonString(LockPassedOverText({holder}))),
            std::string::npos)
            << notes;
        EXPECT_NE(notes.find(std::string(R"({"kind":")") + (dryRun ? "leftoverTemporary" : "leftoverTemporaryRemoved") +
                             R"(","line":null,"lastLine":null,"count":1,"problem":null,"text":)" + JsonString(left)),
                  std::string::npos)
            << notes;
    }
}

}  // namespace
