// The words of set's refusals and failures.

#include "set_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "messages.h"
#include "shell_quoting.h"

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
}

TEST(SetOutput, WordsEveryFailure) {
    const auto failure = [](EditFailure kind, const char* reason = "", bool unchanged = true) {
        ConfigEditResult result;
        result.failure = kind;
        result.reason = reason;
        result.fileUnchanged = unchanged;
        return EditFailureText(result);
    };
    EXPECT_EQ(failure(EditFailure::kNotOpened, "cannot be opened: loop"), "cannot be opened: loop");
    EXPECT_EQ(failure(EditFailure::kReadOnly),
              "is read-only; nothing written (--force writes it and keeps it read-only)");
    EXPECT_EQ(failure(EditFailure::kChanged), "changed while being edited; nothing written");
    EXPECT_EQ(failure(EditFailure::kFailed, "cannot be read: input/output error"),
              "cannot be read: input/output error; the file is unchanged");
    EXPECT_EQ(failure(EditFailure::kUnflushed, "cannot flush the directory /d to the disk: x"),
              "the new value is in place, but cannot flush the directory /d to the disk: x");
    EXPECT_EQ(failure(EditFailure::kInUseOtherLength),
              "is in use by running programs, which keep it from being replaced: a value of the same length is "
              "written in place, one of another length needs those programs ended first; the file is unchanged");
    EXPECT_EQ(failure(EditFailure::kInPlaceFailed, "lock violation"),
              "is in use by running programs, and writing in place failed: lock violation; the file is unchanged");
    EXPECT_EQ(failure(EditFailure::kInPlaceNotReadBack, "", false),
              "is in use by running programs; the value written in place does not read back; check the file");
    EXPECT_EQ(failure(EditFailure::kReplacedRepeatedly), "is replaced again and again by another program; try again");
    EXPECT_EQ(failure(EditFailure::kNotPermitted), "is not writable by this user (permission denied); nothing written");
    EXPECT_EQ(failure(EditFailure::kReadOnlyNotPermitted),
              "is read-only, and this user may not write it (permission denied); nothing written");

    ConfigEditResult linked;
    linked.failure = EditFailure::kHardLinks;
    linked.otherLinks = 1;
    EXPECT_EQ(EditFailureText(linked),
              "has 2 names (hard links): set puts a new file in its place under this name alone, and the other name "
              "would keep the old value; nothing written (--break-hard-links sets it so all the same)");
    linked.otherLinks = 2;
    EXPECT_NE(EditFailureText(linked).find("has 3 names (hard links): set puts a new file in its place under this "
                                           "name alone, and the other 2 names would keep the old value;"),
              std::string::npos);

    ConfigEditResult left;
    left.failure = EditFailure::kLeftBeside;
    left.reason = "cannot put the new file in its place: x (error 1176), then y (error 183)";
    left.leftBeside = "C:\\p\\kalverion.ini.vestropa-config-1.tmp";
    EXPECT_EQ(EditFailureText(left), left.reason + "; the old file is gone, and the new value is in " +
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
    edit.oldValue = "MSSQL";
    const auto result = [](ConfigEditWay way, ConfigEditWay wouldBe, std::uint64_t otherLinks) {
        ConfigEditResult done;
        done.way = way;
        done.wouldBe = wouldBe;
        done.otherLinks = otherLinks;
        return done;
    };
    using Way = ConfigEditWay;
    const struct {
        ConfigEditResult result;
        const char* line;
        const char* json;  // what the JSON object ends with
    } rows[] = {
        {result(Way::kReplaced, Way::kUnchanged, 0), "value set: replaced (a new file took the old one's place)\n",
         R"("result":"replaced"})"},
        {result(Way::kReplaced, Way::kUnchanged, 1),
         "value set: replaced (a new file took the old one's place); the file's 1 other hard link keeps the old "
         "value\n",
         R"("result":"replaced","hardLinksKeepingOldValue":1})"},
        {result(Way::kPlannedOnly, Way::kReplaced, 0), "dry run: nothing written\n",
         R"("result":"dryRun","wouldBe":"replaced"})"},
        {result(Way::kPlannedOnly, Way::kReplaced, 2),
         "dry run: nothing written; the file's 2 other hard links would keep the old value\n",
         R"("result":"dryRun","wouldBe":"replaced","hardLinksKeepingOldValue":2})"},
        {result(Way::kPlannedOnly, Way::kWrittenInPlace, 0),
         "dry run: nothing written (it would be written in place: running programs hold the file open)\n",
         R"("result":"dryRun","wouldBe":"writtenInPlace"})"},
    };
    for (const auto& row : rows) {
        std::ostringstream text;
        WriteSetReport(text, edit, "ORACLE", row.result, false, false);
        const std::string line = row.line;
        ASSERT_GE(text.str().size(), line.size());
        EXPECT_EQ(text.str().substr(text.str().size() - line.size()), line) << text.str();
        std::ostringstream json;
        WriteSetReport(json, edit, "ORACLE", row.result, true, false);
        const std::string end = std::string(row.json) + "\n";
        ASSERT_GE(json.str().size(), end.size());
        EXPECT_EQ(json.str().substr(json.str().size() - end.size()), end) << json.str();
    }
}

}  // namespace
