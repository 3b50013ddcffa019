// The whole readings of a file by its path that get, show and check make:
// what they find, and what keeps them from reading.

#include "config_tool/model/file_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "config/hex_value.h"
#include "config_tool/model/value_cipher.h"
#include "platform/text/letter_case.h"
#include "tests/support/temp_tree.h"

namespace {

using namespace std::string_literals;

TEST(ReadRecord, FindsTheRecordWithWhatGetWarnsOf) {
    TempTree tree;
    const std::string earlier = ";A;\n0;OTHER;" + EncipherHexValue("MSSQL") + "\n";
    // Typed in lower case: deciphered as other digits.
    std::string lower = EncipherHexValue("MSSQL");
    for (char& c : lower) c = LowerCaseLetter(c);
    const auto file = tree.Write("kalverion.ini", earlier + ";D;\n3;DB_SYSTEM;" + lower + "\n").string();
    RecordSelector key;
    key.key = "DB_SYSTEM";
    const RecordReading reading = ReadRecord(file, key);
    EXPECT_FALSE(reading.problem);
    ASSERT_TRUE(reading.selection.found);
    EXPECT_EQ(reading.selection.record.headLine, 3);
    EXPECT_EQ(reading.value, DecipherRecordValue(lower));
    ASSERT_TRUE(reading.valueNote);
    EXPECT_EQ(reading.valueNote->value, ValueProblem::kLowerCase);
    ASSERT_TRUE(reading.earlierLaunchersRecord);
    EXPECT_EQ(reading.earlierLaunchersRecord->headLine, 1);

    RecordSelector none;
    none.key = "NONE";
    const RecordReading miss = ReadRecord(file, none);
    EXPECT_FALSE(miss.problem);
    EXPECT_FALSE(miss.selection.found);
    EXPECT_FALSE(miss.valueNote);

    const RecordReading missing = ReadRecord((tree / "none.ini").string(), key);
    ASSERT_TRUE(missing.problem);
    EXPECT_EQ(missing.problem->open, OpenProblem::kMissing);
}

// What get warns of, on the value of the record it reads.
TEST(ReadRecord, NotesWhatKeepsTheValueFromBeingWhatAUsableFileHolds) {
    TempTree tree;
    const struct {
        std::string entryLine;
        NoteKind kind;  // kNeverExamined: no note
        ValueProblem value = ValueProblem::kNone;
        NameProblem name = NameProblem::kNone;
    } rows[] = {
        {"3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n", NoteKind::kNeverExamined},
        {"3;DB_SYSTEM;MSSQL\n", NoteKind::kValueField, ValueProblem::kNotHexadecimal},
        {"3;DB_SYSTEM;\n", NoteKind::kValueField, ValueProblem::kEmpty},
        {"3;DB_SYSTEM;" + EncipherHexValue("A/B") + "\n", NoteKind::kProgramName, ValueProblem::kNone,
         NameProblem::kNamesNoFile},
        // Only the launcher's record names a program.
        {"3;DB_NAME;" + EncipherHexValue("A/B") + "\n", NoteKind::kNeverExamined},
        {"3;DB_NAME;" + EncipherHexValue("tab\tx") + "\n", NoteKind::kValueField, ValueProblem::kControlCharacters},
        {"3;DB_SYSTEM;" + EncipherHexValue("MSSQL"), NoteKind::kNoLineEnd},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.entryLine);
        const auto file = tree.Write("kalverion.ini", ";D;\n" + row.entryLine).string();
        RecordSelector key;
        key.key = row.entryLine.substr(2, row.entryLine.find(';', 2) - 2);
        const RecordReading reading = ReadRecord(file, key);
        ASSERT_TRUE(reading.selection.found);
        if (row.kind == NoteKind::kNeverExamined) {
            EXPECT_FALSE(reading.valueNote);
            continue;
        }
        ASSERT_TRUE(reading.valueNote);
        EXPECT_EQ(reading.valueNote->kind, row.kind);
        EXPECT_EQ(reading.valueNote->line, 2);
        EXPECT_EQ(reading.valueNote->value, row.value);
        EXPECT_EQ(reading.valueNote->name, row.name);
    }
}

// An entry line whose reading ends at a zero byte: get warns of what check
// notes, the zero byte (a file with the UTF-16 mark: UTF-16), and neither
// takes the line feed after it for the value field.
TEST(ReadRecord, TellsOfAZeroByteAsCheckDoes) {
    TempTree tree;
    const std::string zero(1, '\0');
    // UTF-16 without its mark: every line starts with the zero byte after
    // the line feed before it.
    const std::string utf16 = ";\0D\0;\0\n\0003\0;\0D\0B\0_\0S\0Y\0S\0T\0E\0M\0;\0A\0B\0\n\0"s;
    const struct {
        const char* name;
        std::string file;
        NoteKind kind;
        long line;
    } rows[] = {
        {"an empty field, then a zero byte", ";D;\n3;DB_SYSTEM;" + zero + "\n", NoteKind::kZeroByte, 2},
        {"a value, then a zero byte", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + zero + "x\n",
         NoteKind::kZeroByte, 2},
        {"UTF-16", utf16, NoteKind::kZeroByte, 2},
        // With its mark the file is told of as UTF-16, not by its zero bytes.
        {"UTF-16 with its mark", "\xFF\xFE" + utf16, NoteKind::kUtf16, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto file = tree.Write("kalverion.ini", row.file).string();
        const RecordReading reading = ReadRecord(file, {});
        ASSERT_TRUE(reading.selection.found);
        ASSERT_TRUE(reading.valueNote);
        EXPECT_EQ(reading.valueNote->kind, row.kind);
        EXPECT_EQ(reading.valueNote->line, row.line);
        EXPECT_EQ(reading.value, "");

        RecordListing listing;
        ASSERT_FALSE(ListFile(file, {}, false, &listing));
        bool told = false;
        for (const Note& note : listing.notes) {
            const bool onLine = note.line == row.line || (note.line < row.line && note.lastLine >= row.line);
            told = told || (onLine && note.kind == row.kind);
            EXPECT_FALSE(note.line == 2 && (note.kind == NoteKind::kValueField || note.kind == NoteKind::kNoLineEnd))
                << static_cast<int>(note.kind);
        }
        EXPECT_TRUE(told);
        EXPECT_FALSE(listing.usable);
    }
}

TEST(ListFile, ListsTheFileOrTellsWhyNot) {
    TempTree tree;
    const auto file = tree.Write("kalverion.ini", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("ORACLE") + "\n").string();
    RecordListing listing;
    EXPECT_FALSE(ListFile(file, {}, false, &listing));
    EXPECT_EQ(listing.records, 1u);
    EXPECT_EQ(listing.variantProgram, "VESTROPA_ORACLE.EXE");
    EXPECT_TRUE(listing.usable);
    const std::optional<FileProblem> problem = ListFile(tree.root().string(), {}, true, &listing);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->open, OpenProblem::kIsDirectory);
}

}  // namespace
