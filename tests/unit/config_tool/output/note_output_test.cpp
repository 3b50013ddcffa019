// The words of every note, as show, check and get print them.

#include "note_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Note Make(NoteKind kind, long line) { return Note{kind, line}; }

TEST(NoteText, WordsEveryKindOfNote) {
    Note longHead = Make(NoteKind::kLongLine, 4);
    longHead.limit = 199;
    Note longEntry = Make(NoteKind::kLongLine, 5);
    longEntry.limit = 399;
    Note mark = Make(NoteKind::kEndOfFileMark, 3);
    mark.offset = 25;
    mark.count = 7;
    Note shifted = Make(NoteKind::kShiftedRecord, 1);
    shifted.entryLine = 2;
    const struct {
        Note note;
        const char* text;
    } rows[] = {
        {Make(NoteKind::kUtf16, 1),
         "line 1 starts with a UTF-16 byte-order mark: the file is UTF-16, but the launcher reads bytes of the ANSI "
         "code page, one character a byte; save it as ANSI text"},
        {Make(NoteKind::kOtherForm, 2),
         "line 2 is in the [section] or key=value form: the launcher reads records of two lines, \";SECTION;\" and "
         "\"NUMBER;KEY;ENCIPHERED VALUE\""},
        {Make(NoteKind::kBlankLine, 3),
         "line 3 is blank, yet counts as a line of a record: the lines after it pair one line later than they look"},
        {longHead,
         "line 4 is longer than the 199 characters read for a head line: the rest is read as the next line, which "
         "shifts the pairing of the lines after it"},
        {longEntry,
         "line 5 is longer than the 399 characters read for an entry line: the rest is read as the next line, which "
         "shifts the pairing of the lines after it"},
        {Make(NoteKind::kZeroByte, 6), "line 6 holds a zero byte: the launcher's reading of it ends there"},
        {Make(NoteKind::kNoLineEnd, 7), "line 7 has no line end: the value of its record reads as empty"},
        {Make(NoteKind::kNeverExamined, 8), "line 8 is never examined: no entry line follows it"},
        {mark, "line 3 holds a byte 0x1A (at offset 25), which ends the text: the 7 bytes after it are never read"},
        {Make(NoteKind::kNoLaunchersRecord, 0),
         "no record is the launcher's (none has section \"\", key DB_SYSTEM or number 0): it would look for "
         "VESTROPA_.EXE"},
        {shifted,
         "line 1 starts the record the launcher takes, lines 1,2, which pairs the lines otherwise than they look: a "
         "blank or extra line before them shifts the pairing"},
    };
    for (const auto& row : rows) EXPECT_EQ(NoteText(row.note), row.text);
}

TEST(NoteText, WordsWhatIsWrongWithAValue) {
    const struct {
        ValueProblem problem;
        const char* text;
    } values[] = {
        {ValueProblem::kEmpty, "line 2: the value field is empty"},
        {ValueProblem::kNotHexadecimal,
         "line 2: the value is not hexadecimal text (typed as plain text?): it is deciphered all the same, to "
         "meaningless bytes"},
        {ValueProblem::kLowerCase,
         "line 2: the value holds lower-case a to f, which are deciphered as other digits than A to F"},
        {ValueProblem::kPartialBlock,
         "line 2: the value is 18 characters long, no whole number of 16-character blocks: the last block is "
         "completed with 0s"},
        {ValueProblem::kNotEnciphered,
         "line 2: the value deciphers to control bytes: it was not enciphered with the product's key"},
    };
    for (const auto& row : values) {
        Note note = Make(NoteKind::kValueField, 2);
        note.value = row.problem;
        note.length = 18;
        EXPECT_EQ(NoteText(note), row.text);
    }
    const struct {
        NameProblem problem;
        const char* text;
    } names[] = {
        {NameProblem::kEmpty, "line 2: the database system is empty: the launcher looks for VESTROPA_.EXE"},
        {NameProblem::kNamesNoFile,
         "line 2: the database system holds \"\\\", \"/\", \":\" or a control byte, so it names no program in the "
         "current directory: the launcher starts nothing"},
        {NameProblem::kNoWindowsName,
         "line 2: the database system holds one of < > \" | ? *, which no Windows file name holds"},
    };
    for (const auto& row : names) {
        Note note = Make(NoteKind::kProgramName, 2);
        note.name = row.problem;
        EXPECT_EQ(NoteText(note), row.text);
    }
}

TEST(NoteText, ListsNotesAsTextAndJson) {
    const std::vector<Note> notes = {Make(NoteKind::kNoLaunchersRecord, 0), Make(NoteKind::kZeroByte, 6)};
    EXPECT_EQ(NotesText(notes), "note: " + NoteText(notes[0]) + "\nnote: " + NoteText(notes[1]) + "\n");
    EXPECT_EQ(NotesJson(notes), R"([{"line":null,"text":"no record is the launcher's (none has section \"\", key )"
                                R"(DB_SYSTEM or number 0): it would look for VESTROPA_.EXE"},{"line":6,"text":"line )"
                                R"(6 holds a zero byte: the launcher's reading of it ends there"}])");
    EXPECT_EQ(NotesJson({}), "[]");
}

}  // namespace
