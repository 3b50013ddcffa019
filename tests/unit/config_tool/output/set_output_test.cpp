// The words of set's refusals and failures.

#include "set_output.h"

#include <gtest/gtest.h>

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
}

}  // namespace
