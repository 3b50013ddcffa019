// The words of every note, as show, check and get print them, and its kind
// in JSON.

#include "config_tool/output/note_output.h"

#include <gtest/gtest.h>

#include <string>

#include "config_tool/output/json_writer.h"
#include "config_tool/output/shell_quoting.h"
#include "tests/support/json_outputs.h"

namespace {

Note Make(NoteKind kind, long line) { return Note{kind, line}; }

// The note as JSON holds its kind, lines, count, problem and text; kept for the
// check of every kind against the schema.
void ExpectJson(const Note& note, const std::string& kind, const std::string& problem) {
    // Appended piece by piece: a chain of + draws a false -Wrestrict from
    // GCC 12 at -O3.
    std::string expected = R"({"kind":")";
    expected += kind;
    expected += R"(","line":)";
    expected += note.line > 0 ? std::to_string(note.line) : "null";
    expected += R"(,"lastLine":)";
    expected += note.line > 0 ? std::to_string(note.count > 1 ? note.lastLine : note.line) : "null";
    expected += R"(,"count":)";
    expected += std::to_string(note.count);
    expected += R"(,"problem":)";
    expected += problem.empty() ? "null" : R"({"kind":)" + JsonString(problem) + "}";
    expected += R"(,"text":)";
    expected += JsonString(NoteText(note));
    expected += '}';
    const std::string json = NoteJson(note);
    EXPECT_EQ(json, expected);
    KeepJsonOutput("note", json);
}

TEST(NoteText, WordsEveryKindOfNote) {
    Note longHead = Make(NoteKind::kLongLine, 4);
    longHead.limit = 199;
    Note longEntry = Make(NoteKind::kLongLine, 5);
    longEntry.limit = 399;
    Note mark = Make(NoteKind::kEndOfFileMark, 3);
    mark.offset = 25;
    mark.bytesAfter = 7;
    Note shifted = Make(NoteKind::kShiftedRecord, 1);
    shifted.entryLine = 2;
    const struct {
        Note note;
        const char* kind;
        const char* text;
    } rows[] = {
        {Make(NoteKind::kUtf16, 1), "utf16",
         "line 1 starts with a UTF-16 byte-order mark: the file is UTF-16, but the launcher reads bytes of the ANSI "
         "code page, one character a byte; save it as ANSI text"},
        {Make(NoteKind::kOtherForm, 2), "otherForm",
         "line 2 is in the [section] or key=value form: the launcher reads records of two lines, \";SECTION;\" and "
         "\"NUMBER;KEY;ENCIPHERED VALUE\""},
        {Make(NoteKind::kCarriageReturns, 2), "carriageReturns",
         "line 2 holds a carriage return (CR) with more of the line after it: the launcher ends lines at line feeds "
         "(LF, or CR LF) only, so lines that end in CR alone read as one; save the file with CR LF line ends"},
        {Make(NoteKind::kBlankLine, 3), "blankLine",
         "line 3 is blank, yet counts as a line of a record: the lines after it pair one line later than they look"},
        {longHead, "longLine",
         "line 4 is longer than the 199 characters read for a head line: the rest is read as the next line, which "
         "shifts the pairing of the lines after it"},
        {longEntry, "longLine",
         "line 5 is longer than the 399 characters read for an entry line: the rest is read as the next line, which "
         "shifts the pairing of the lines after it"},
        {Make(NoteKind::kZeroByte, 6), "zeroByte", "line 6 holds a zero byte: the launcher's reading of it ends there"},
        {Make(NoteKind::kNoLineEnd, 7), "noLineEnd", "line 7 has no line end: the value of its record reads as empty"},
        {Make(NoteKind::kNeverExamined, 8), "neverExamined", "line 8 is never examined: no entry line follows it"},
        {mark, "endOfFileMark",
         "line 3 holds a byte 0x1A (at offset 25), which ends the text: the 7 bytes after it are never read"},
        {Make(NoteKind::kNoLaunchersRecord, 0), "noLaunchersRecord",
         "no record is the launcher's (none has section \"\", key DB_SYSTEM or number 0): it would look for "
         "VESTROPA_.EXE"},
        {shifted, "shiftedPairing",
         "line 1 starts the record the launcher takes, lines 1,2, which pairs the lines otherwise than they look: a "
         "blank or extra line before them shifts the pairing"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NoteText(row.note), row.text);
        ExpectJson(row.note, row.kind, "");
    }
}

TEST(NoteText, WordsWhatIsWrongWithAValue) {
    const struct {
        ValueProblem problem;
        const char* name;
        const char* text;
    } values[] = {
        {ValueProblem::kEmpty, "empty",
         "line 2: the value field is empty: the launcher reads the line feed after it as the value, which deciphers to "
         "meaningless bytes"},
        {ValueProblem::kNotHexadecimal, "notHexadecimal",
         "line 2: the value is not hexadecimal text (typed as plain text?): it is deciphered all the same, to "
         "meaningless bytes"},
        {ValueProblem::kLowerCase, "lowerCase",
         "line 2: the value holds lower-case a to f, which are deciphered as other digits than A to F"},
        {ValueProblem::kPartialBlock, "partialBlock",
         "line 2: the value is 18 characters long, no whole number of 16-character blocks: the last block is "
         "completed with 0s"},
        {ValueProblem::kControlCharacters, "controlCharacters",
         "line 2: the value deciphers to text with control characters (a tab, a line feed or another byte below 0x20, "
         "or 0x7F)"},
        {ValueProblem::kIgnoredTail, "ignoredTail",
         "line 2: the value field ends in 18 characters after its whole blocks that is no hexadecimal digit; the "
         "launcher reads the value all the same (set of the value writes the field anew)"},
    };
    for (const auto& row : values) {
        Note note = Make(NoteKind::kValueField, 2);
        note.value = row.problem;
        note.length = 18;
        EXPECT_EQ(NoteText(note), row.text);
        ExpectJson(note, "valueField", row.name);
    }
    const struct {
        NameProblem problem;
        const char* name;
        const char* text;
    } names[] = {
        {NameProblem::kEmpty, "empty", "line 2: the database system is empty: the launcher looks for VESTROPA_.EXE"},
        {NameProblem::kNamesNoFile, "namesNoFile",
         "line 2: the database system holds \"\\\", \"/\", \":\" or a control byte, so it names no program in the "
         "current directory: the launcher starts nothing"},
        {NameProblem::kNoWindowsName, "noWindowsName",
         "line 2: the database system holds one of < > \" | ? *, which no Windows file name holds"},
        {NameProblem::kBlankAtStart, "blankAtStart",
         "line 2: the database system starts with a blank, which the launcher keeps in the program's name (VESTROPA_ "
         "NAME.EXE): no variant program is named so"},
        {NameProblem::kBlankAtEnd, "blankAtEnd",
         "line 2: the database system ends with a blank, which the launcher keeps in the program's name "
         "(VESTROPA_NAME .EXE): no variant program is named so"},
        {NameProblem::kBlanksAtBothEnds, "blanksAtBothEnds",
         "line 2: the database system starts and ends with a blank, which the launcher keeps in the program's name "
         "(VESTROPA_ NAME .EXE): no variant program is named so"},
    };
    for (const auto& row : names) {
        Note note = Make(NoteKind::kProgramName, 2);
        note.name = row.problem;
        EXPECT_EQ("line 2: " + NameProblemTextOn(row.problem, CommandLineConventions::kWindows), row.text);
        if (StopsTheLauncherHere(row.problem)) {
            EXPECT_EQ(NoteText(note), row.text);
        }
        ExpectJson(note, "programName", row.name);
    }
    // On POSIX the launcher starts such a program as it stands: Windows'
    // view is a note that says so.
    const struct {
        NameProblem problem;
        const char* text;
    } posix[] = {
        {NameProblem::kNoWindowsName,
         "the database system holds one of < > \" | ? *, which no Windows file name holds: on Windows the launcher "
         "starts no program; here the launcher starts the program of that name as it stands"},
        {NameProblem::kBlankAtEnd,
         "the database system ends with a blank, which the launcher keeps in the program's name: on Windows no "
         "variant program is named so; here the launcher starts the program of that name as it stands"},
        {NameProblem::kEmpty, "the database system is empty: the launcher looks for VESTROPA_.EXE"},
    };
    for (const auto& row : posix) EXPECT_EQ(NameProblemTextOn(row.problem, CommandLineConventions::kPosix), row.text);
}

// What keeps a file's secrets: who beyond its owner and group may read a
// file that holds one, with what stops it, and a replacement a killed set
// left beside it.
TEST(NoteText, WordsWhoMayReadAFileOfSecretsAndWhatIsLeftBeside) {
    const auto exposed = [](ReadExposure kind, std::int64_t id, const std::string& name) {
        Note note = Make(NoteKind::kSecretReadable, 9);
        note.key = "DB_PASSWORD";
        note.exposure.kind = kind;
        note.exposure.id = id;
        note.exposure.name = name;
        note.exposure.mode = 0644;
        return note;
    };
    const std::string start = "line 9 starts a record that holds a secret (key " + QuoteText("DB_PASSWORD") + "), and ";
    const std::string middle =
        ": masking keeps values off screens and out of logs, nothing more; whoever may read the file can decipher "
        "them (the key is in every copy of the program), so only its permissions protect them: ";
    const std::string windows = "take that entry away (icacls, or the Security tab of the file's properties)";
    const struct {
        Note note;
        const char* problem;
        std::string who;
        std::string remedy;
    } rows[] = {
        {exposed(ReadExposure::kOthers, -1, ""), "others", "every user may read the file (mode 0644)",
         "let no one but its owner and group read it (chmod o-r)"},
        {exposed(ReadExposure::kNamedUser, 1002, "admin2"), "namedUser",
         "user 1002 (" + QuoteText("admin2") + ") may read the file by an entry of its access control list",
         "let no one but its owner and group read it (setfacl -x u:1002)"},
        {exposed(ReadExposure::kNamedGroup, 1003, ""), "namedGroup",
         "group 1003 may read the file by an entry of its access control list",
         "let no one but its owner and group read it (setfacl -x g:1003)"},
        {exposed(ReadExposure::kEveryone, -1, ""), "everyone",
         "Everyone may read the file by an access entry of its security settings", windows},
        {exposed(ReadExposure::kUsers, -1, ""), "users",
         "Users may read the file by an access entry of its security settings", windows},
        {exposed(ReadExposure::kAuthenticatedUsers, -1, ""), "authenticatedUsers",
         "Authenticated Users may read the file by an access entry of its security settings", windows},
    };
    for (const auto& row : rows) {
        std::string expected = start;
        expected.append(row.who).append(middle).append(row.remedy);
        EXPECT_EQ(NoteText(row.note), expected);
        ExpectJson(row.note, "secretReadable", row.problem);
    }
    Note left = Make(NoteKind::kLeftoverTemporary, 0);
    left.path = "/etc/vestropa/kalverion.ini.vestropa-config-4711.tmp";
    EXPECT_EQ(NoteText(left), QuoteText(left.path) +
                                  " is a replacement that a set killed before it ended left beside the file, with the "
                                  "file's values in it (secrets too): the next set on the file removes it");
    ExpectJson(left, "leftoverTemporary", "");
}

// The same note on many lines is said once, with its first and last line
// and how many lines it stands for.
TEST(NoteText, WordsARunOfTheSameNoteOnce) {
    const auto run = [](NoteKind kind, long line, long lastLine, std::uint64_t count) {
        Note note = Make(kind, line);
        note.lastLine = lastLine;
        note.count = count;
        return note;
    };
    Note heads = run(NoteKind::kLongLine, 3, 9, 4);
    heads.limit = 199;
    const Note mixed = run(NoteKind::kLongLine, 3, 6, 4);
    Note empty = run(NoteKind::kValueField, 2, 20, 10);
    empty.value = ValueProblem::kLowerCase;
    const struct {
        Note note;
        const char* kind;
        const char* problem;
        const char* text;
    } rows[] = {
        {run(NoteKind::kBlankLine, 1, 1000000, 1000000), "blankLine", "",
         "lines 1 to 1000000 (1000000 lines) are blank, yet each counts as a line of a record: each shifts the "
         "pairing of the lines after it by one line"},
        {heads, "longLine", "",
         "lines 3 to 9 (4 lines) are longer than the 199 characters read for a head line: the rest of each is read "
         "as the next line, which shifts the pairing of the lines after it"},
        {mixed, "longLine", "",
         "lines 3 to 6 (4 lines) are longer than the 199 characters read for a head line or the 399 for an entry "
         "line: the rest of each is read as the next line, which shifts the pairing of the lines after it"},
        {run(NoteKind::kZeroByte, 5, 6, 2), "zeroByte", "",
         "lines 5 to 6 (2 lines) each hold a zero byte: the launcher's reading of each ends there"},
        {empty, "valueField", "lowerCase",
         "lines 2 to 20 (10 entry lines), each: the value holds lower-case a to f, which are deciphered as other "
         "digits than A to F"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NoteText(row.note), row.text);
        ExpectJson(row.note, row.kind, row.problem);
    }
}

TEST(NoteText, ListsNotesAsTextAndJson) {
    const std::vector<Note> notes = {Make(NoteKind::kNoLaunchersRecord, 0), Make(NoteKind::kZeroByte, 6)};
    EXPECT_EQ(NotesText(notes), "note: " + NoteText(notes[0]) + "\nnote: " + NoteText(notes[1]) + "\n");
    std::string listed = "[";
    listed += NoteJson(notes[0]);
    listed += ',';
    listed += NoteJson(notes[1]);
    listed += ']';
    EXPECT_EQ(NotesJson(notes), listed);
    EXPECT_EQ(NotesJson({}), "[]");
}

}  // namespace
