// The listing of a file: its records as the launcher's walk reads them, and
// the notes on the places where that reading differs from the file's looks
// or gives no usable database system, as kinds and lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "config_tool/model/record_listing.h"
#include "platform/console/platform_conventions.h"
#include "tests/support/memory_source.h"

namespace {

using namespace std::string_literals;

struct Listed {
    RecordListing listing;
    std::vector<ListedRecord> records;
};

// The listing of `bytes`, handed over in pieces of `chunk`.
Listed List(const std::string& bytes, std::size_t chunk = 1 << 20) {
    Listed listed;
    MemorySource source{bytes, chunk};
    const RecordSink sink{[](void* context, const ListedRecord& record) {
                              static_cast<std::vector<ListedRecord>*>(context)->push_back(record);
                              return true;
                          },
                          &listed.records};
    listed.listing = ListRecords(SourceOf(&source), sink);
    return listed;
}

std::string Describe(const std::vector<Note>& notes) {
    std::string text;
    for (const Note& note : notes) {
        text += "line " + std::to_string(note.line) + " kind " + std::to_string(static_cast<int>(note.kind)) + "\n";
    }
    return text;
}

TEST(ListRecords, ListsEveryRecordDecipheredAndMarksTheLaunchersOwn) {
    const std::string file = ";GENERAL;\r\n1;LANGUAGE;" + EncipherHexValue("DE") + "\r\n;DATABASE;\r\n3;DB_SYSTEM;" +
                             EncipherHexValue("MSSQL") + "\r\n;DATABASE;\r\n0;DB_NAME;" + EncipherHexValue("KALV") +
                             "\r\n";
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
        const Listed listed = List(file, chunk);
        ASSERT_EQ(listed.records.size(), 3u);
        const ListedRecord& system = listed.records[1];
        EXPECT_EQ(system.record.headLine, 3);
        EXPECT_EQ(system.record.entryLine, 4);
        EXPECT_EQ(system.record.number, 3);
        EXPECT_EQ(system.record.section, "DATABASE");
        EXPECT_EQ(system.record.key, "DB_SYSTEM");
        EXPECT_EQ(system.record.hexValue, EncipherHexValue("MSSQL"));
        EXPECT_EQ(system.value, "MSSQL");
        EXPECT_EQ(listed.records[0].value, "DE");
        // Only the first match is the launcher's, though number 0 matches too.
        EXPECT_FALSE(listed.records[0].record.isLaunchersRecord);
        EXPECT_TRUE(system.record.isLaunchersRecord);
        EXPECT_FALSE(listed.records[2].record.isLaunchersRecord);
        EXPECT_TRUE(listed.listing.notes.empty()) << Describe(listed.listing.notes);
        ASSERT_TRUE(listed.listing.launchersRecord);
        EXPECT_EQ(listed.listing.launchersRecord->record.headLine, 3);
        EXPECT_EQ(listed.listing.variantProgram, "VESTROPA_SQLSERVER.EXE");
        EXPECT_TRUE(listed.listing.usable);
        EXPECT_EQ(listed.listing.records, 3u);
    }
}

TEST(ListRecords, PointsOutLinesReadOtherwiseThanTheyLook) {
    const std::string value = EncipherHexValue("ABC");
    const struct {
        const char* name;
        std::string file;
        long line;
        NoteKind kind;
    } rows[] = {
        // The rest of a cut line pairs with the line after it.
        {"over-long head line", ";S;" + std::string(300, 'h') + "\n1;K;" + value + "\n;T;\n", 1, NoteKind::kLongLine},
        {"over-long entry line", ";S;\n1;K;" + std::string(450, 'A') + "\n;T;\n", 2, NoteKind::kLongLine},
        {"odd last line", ";S;\n1;K;" + value + "\n;T;\n", 3, NoteKind::kNeverExamined},
        {"0x1A", ";S;\n1;K;" + value + "\n\x1A;T;\n2;L;" + value + "\n", 3, NoteKind::kEndOfFileMark},
        {"zero byte", ";S;\n1;K;" + value + "\0x\n"s, 2, NoteKind::kZeroByte},
        {"no final line end", ";S;\n1;K;" + value, 2, NoteKind::kNoLineEnd},
        {"no final line end, an entry line starting with ';'", ";S;\n;K;" + value, 2, NoteKind::kNoLineEnd},
        {"UTF-16", "\xFF\xFE;\0S\0;\0\n\0"s, 1, NoteKind::kUtf16},
        {"sections and keys", "[DATABASE]\r\nDB_SYSTEM=MSSQL\r\n", 1, NoteKind::kOtherForm},
        {"blank line", ";S;\n1;K;" + value + "\n\n;T;\n2;L;" + value + "\n", 3, NoteKind::kBlankLine},
        {"no launcher's record", ";S;\n1;K;" + value + "\n", 0, NoteKind::kNoLaunchersRecord},
        {"a value typed as text", ";S;\n0;K;MSSQL\n", 2, NoteKind::kValueField},
        {"a name no program has", ";S;\n0;K;" + EncipherHexValue("A/B") + "\n", 2, NoteKind::kProgramName},
        // A file that lost its first head line: the launcher pairs its
        // first entry line with the next one, whatever the number's sign.
        {"head line numbered", "2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n", 1, NoteKind::kShiftedRecord},
        {"head line numbered -2", "-2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n", 1, NoteKind::kShiftedRecord},
        {"head line numbered +2", " +2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n", 1, NoteKind::kShiftedRecord},
        {"entry line that is a head line", "\n;D;\n3;DB_SYSTEM;" + value + "\n", 1, NoteKind::kShiftedRecord},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Note> notes = List(row.file, 3).listing.notes;
        bool found = false;
        for (const Note& note : notes) found = found || (note.line == row.line && note.kind == row.kind);
        EXPECT_TRUE(found) << Describe(notes);
    }
}

TEST(ListRecords, GivesEachNoteItsValues) {
    const std::string value = EncipherHexValue("ABC");
    const auto find = [](const std::vector<Note>& notes, NoteKind kind) {
        const auto note = std::find_if(notes.begin(), notes.end(), [&](const Note& n) { return n.kind == kind; });
        EXPECT_NE(note, notes.end()) << Describe(notes);
        return note == notes.end() ? Note{kind, -1} : *note;
    };
    const Note mark =
        find(List(";S;\n0;K;" + value + "\n\x1A;T;\n2;L;" + value + "\n").listing.notes, NoteKind::kEndOfFileMark);
    EXPECT_EQ(mark.offset, 25u);
    EXPECT_EQ(mark.bytesAfter, 9u + value.size());
    EXPECT_EQ(find(List(";S;\n0;K;" + value + "\n\x1A;T;\n").listing.notes, NoteKind::kEndOfFileMark).bytesAfter, 4u);

    const Note cut = find(List(";S;\n0;K;" + value.substr(0, 8) + "\n").listing.notes, NoteKind::kValueField);
    EXPECT_EQ(cut.value, ValueProblem::kPartialBlock);
    EXPECT_EQ(cut.length, 8u);

    const Note name = find(List(";S;\n0;K;" + EncipherHexValue("A:B") + "\n").listing.notes, NoteKind::kProgramName);
    EXPECT_EQ(name.name, NameProblem::kNamesNoFile);

    const Note shifted =
        find(List("2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n").listing.notes, NoteKind::kShiftedRecord);
    EXPECT_EQ(shifted.entryLine, 2);

    const Note head =
        find(List(";S;" + std::string(300, 'h') + "\n0;K;" + value + "\n").listing.notes, NoteKind::kLongLine);
    EXPECT_EQ(head.limit, 199u);
}

// Each line that reads otherwise is told of once, and lines that read as
// they look are not told of at all.
TEST(ListRecords, NotesEachOddLineOnce) {
    const std::string value = EncipherHexValue("ABC");
    const struct {
        const char* name;
        std::string file;
        std::vector<long> lines;  // of the notes, in order
    } rows[] = {
        {"a plain file", ";S;\n1;DB_SYSTEM;" + value + "\n", {}},
        {"a blank last line", ";S;\n1;DB_SYSTEM;" + value + "\n\n", {3}},
        // The blank line pairs ";T;" as an entry line and leaves the last alone.
        {"a blank line between records", ";S;\n1;DB_SYSTEM;" + value + "\n\n;T;\n2;K;" + value + "\n", {3, 4, 5}},
        {"a head line without an entry line", ";S;\n1;DB_SYSTEM;" + value + "\n;T;\n", {3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Note> notes = List(row.file).listing.notes;
        std::vector<long> lines;
        lines.reserve(notes.size());
        for (const Note& note : notes) lines.push_back(note.line);
        EXPECT_EQ(lines, row.lines) << Describe(notes);
    }
}

// A file may hold an oddity on every line, or one line of any length
// made of zero bytes: the notes kept stay bounded, those left out are
// counted, and a cut line's pieces tell of their zero bytes once.
TEST(ListRecords, KeepsNotesWithinABound) {
    const std::string record = ";DATABASE;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n";
    // Each record's value field is no encipherment, each otherwise than the
    // one before: a note each, no run.
    std::string oddRecords;
    for (std::size_t i = 0; i < kMostLineNotes; ++i) oddRecords += ";S;\n1;K;XYZ\n;S;\n1;K;abcdef0123456789\n";
    const struct {
        const char* name;
        std::string file;
        std::size_t kept;
        std::uint64_t leftOut;
    } rows[] = {
        {"an odd value on every other line", record + oddRecords, kMostLineNotes, kMostLineNotes},
        // Cut into pieces, noted as long, holding zero bytes, and never
        // examined, as the head line of no record.
        {"one long line of zero bytes", record + std::string(100000, '\0'), 3, 0},
        // A run past the bound is left out whole, counted once: the blank
        // lines, and the empty value fields of the records they make.
        {"then blank lines", record + oddRecords + std::string(1000, '\n') + ";S;\n1;K;" + EncipherHexValue("A") + "\n",
         kMostLineNotes, kMostLineNotes + 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RecordListing listing = List(row.file).listing;
        EXPECT_EQ(listing.notes.size(), row.kept) << Describe(listing.notes);
        EXPECT_EQ(listing.notesLeftOut, row.leftOut);
        EXPECT_TRUE(listing.usable);
    }
}

// The same note on consecutive lines, or on the entry lines of consecutive
// records, is one note from its first line to its last.
TEST(ListRecords, TellsARunOfTheSameNoteOnce) {
    const std::string value = EncipherHexValue("ABC");
    const std::string launchers = ";D;\n0;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n";
    const struct {
        const char* name;
        std::string file;
        NoteKind kind;
        std::vector<std::pair<long, long>> runs;  // first and last line of each note of the kind
        std::vector<std::uint64_t> counts;
    } rows[] = {
        {"blank lines", launchers + "\n\n\n\n;S;\n1;K;" + value + "\n", NoteKind::kBlankLine, {{3, 6}}, {4}},
        {"blank lines with a line between",
         launchers + "\n\n;S;\n\n\n1;K;" + value + "\n",
         NoteKind::kBlankLine,
         {{3, 4}, {6, 7}},
         {2, 2}},
        {"the same value problem on consecutive records",
         launchers + ";S;\n1;K;XYZ\n;S;\n2;K;XYZ\n;S;\n3;K;XYZ\n",
         NoteKind::kValueField,
         {{4, 8}},
         {3}},
        {"another problem between",
         launchers + ";S;\n1;K;XYZ\n;S;\n2;K;abc\n;S;\n3;K;XYZ\n",
         NoteKind::kValueField,
         {{4, 4}, {6, 6}, {8, 8}},
         {1, 1, 1}},
        {"a record without a problem between",
         launchers + ";S;\n1;K;XYZ\n;S;\n2;K;" + value + "\n;S;\n3;K;XYZ\n",
         NoteKind::kValueField,
         {{4, 4}, {8, 8}},
         {1, 1}},
        // Each cut into pieces, a zero byte in every piece: one note a line.
        {"lines of zero bytes",
         launchers + std::string(500, '\0') + "\n" + std::string(500, '\0') + "\n",
         NoteKind::kZeroByte,
         {{3, 4}},
         {2}},
        {"over-long head and entry lines",
         launchers + ";S;" + std::string(300, 'h') + "\n" + std::string(450, 'A') + "\n",
         NoteKind::kLongLine,
         {{3, 4}},
         {2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Note> notes = List(row.file, 7).listing.notes;
        std::vector<std::pair<long, long>> runs;
        std::vector<std::uint64_t> counts;
        for (const Note& note : notes) {
            if (note.kind != row.kind) continue;
            runs.emplace_back(note.line, note.count > 1 ? note.lastLine : note.line);
            counts.push_back(note.count);
        }
        EXPECT_EQ(runs, row.runs) << Describe(notes);
        EXPECT_EQ(counts, row.counts) << Describe(notes);
    }
}

// The lines of a generated file: `count` line feeds, made as they are read.
struct LineFeeds {
    std::uint64_t left;
};

long ReadLineFeeds(void* context, unsigned char* buffer, std::size_t size) {
    auto* feeds = static_cast<LineFeeds*>(context);
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, feeds->left));
    std::fill_n(buffer, count, '\n');
    feeds->left -= count;
    return static_cast<long>(count);
}

// A file of a million blank lines: every line and every record has a note,
// yet the notes held stay a handful, the runs reaching to the last line.
TEST(ListRecords, HoldsAHandfulOfNotesForAMillionBlankLines) {
    LineFeeds feeds{1000000};
    std::uint64_t records = 0;
    const RecordSink sink{
        [](void* context, const ListedRecord&) { return ++*static_cast<std::uint64_t*>(context) > 0; }, &records};
    const RecordListing listing = ListRecords(ByteSource{ReadLineFeeds, &feeds}, sink);
    // The launcher's record, then one run of the other 499999.
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(listing.records, 500000u);
    EXPECT_EQ(listing.notesLeftOut, 0u);
    // Blank lines 1 to 999999 (the last is never examined), empty value
    // fields on every entry line, and the launcher's record (the first,
    // number 0): shifted, and naming no program.
    EXPECT_LE(listing.notes.size(), 6u) << Describe(listing.notes);
    const auto blank = std::find_if(listing.notes.begin(), listing.notes.end(),
                                    [](const Note& note) { return note.kind == NoteKind::kBlankLine; });
    ASSERT_NE(blank, listing.notes.end());
    EXPECT_EQ(blank->line, 1);
    EXPECT_EQ(blank->lastLine, 999999);
    EXPECT_EQ(blank->count, 999999u);
    const auto empty = std::find_if(listing.notes.begin(), listing.notes.end(),
                                    [](const Note& note) { return note.kind == NoteKind::kValueField; });
    ASSERT_NE(empty, listing.notes.end());
    EXPECT_EQ(empty->value, ValueProblem::kEmpty);
    EXPECT_EQ(empty->count, 500000u);
    EXPECT_EQ(empty->lastLine, 1000000);
}

// Consecutive empty records alike are handed over once, as their first
// record with the run's last line and count; the launcher's record, a
// record that is not empty, or blank lines of another text each end a run.
TEST(ListRecords, HandsOverARunOfEmptyRecordsAlikeOnce) {
    struct Item {
        long headLine;
        long lastLine;
        std::uint64_t count;
    };
    const std::string launchers = ";;\n0;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n";
    const std::string other = ";A;\n1;KEY;" + EncipherHexValue("X") + "\n";
    const struct {
        const char* what;
        std::string file;
        std::vector<Item> items;
    } rows[] = {
        {"line feeds alone: the launcher's record, then one run", std::string(10, '\n'), {{1, 0, 1}, {3, 10, 4}}},
        {"a lone empty record stays a record", launchers + "\n\n" + other, {{1, 0, 1}, {3, 0, 1}, {5, 0, 1}}},
        {"a record between two runs",
         launchers + std::string(4, '\n') + other + std::string(6, '\n'),
         {{1, 0, 1}, {3, 6, 2}, {7, 0, 1}, {9, 14, 3}}},
        {"blanks make another text: a run of its own",
         launchers + "\n\n\n\n \n \n \n \n\n\n",
         {{1, 0, 1}, {3, 6, 2}, {7, 10, 2}, {11, 0, 1}}},
        {"CR LF reads as LF: one run", launchers + "\r\n\n\n\r\n\r\n\r\n", {{1, 0, 1}, {3, 8, 3}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
            const Listed listed = List(row.file, chunk);
            ASSERT_EQ(listed.records.size(), row.items.size());
            std::uint64_t records = 0;
            for (std::size_t i = 0; i < row.items.size(); ++i) {
                EXPECT_EQ(listed.records[i].record.headLine, row.items[i].headLine) << i;
                EXPECT_EQ(listed.records[i].lastLine, row.items[i].lastLine) << i;
                EXPECT_EQ(listed.records[i].count, row.items[i].count) << i;
                records += listed.records[i].count;
            }
            EXPECT_EQ(listed.listing.records, records);
        }
    }
    // A sink that stops at the run is not asked again.
    LineFeeds feeds{100};
    int taken = 0;
    const RecordSink stop{[](void* context, const ListedRecord&) { return ++*static_cast<int*>(context) < 2; }, &taken};
    EXPECT_TRUE(ListRecords(ByteSource{ReadLineFeeds, &feeds}, stop).stopped);
    EXPECT_EQ(taken, 2);
}

// Each oddity is told once, on its own line, and the notes come in line
// order.
TEST(ListRecords, NotesNothingThatIsNotSo) {
    const std::string value = EncipherHexValue("ABC");
    const struct {
        const char* name;
        std::string file;
        long line;
        NoteKind wrong;  // a note that must not be given on that line
    } rows[] = {
        {"a head line read in three pieces", ";S;" + std::string(700, 'h') + "\n1;K;" + value + "\n", 1,
         NoteKind::kNoLineEnd},
        {"an over-long entry line", ";S;\n1;K;" + std::string(450, 'A') + "\n;T;\n", 2, NoteKind::kNoLineEnd},
        {"a last head line without a line end", ";S;\n1;K;" + value + "\n;T;", 3, NoteKind::kNoLineEnd},
        {"an entry line without a line end", ";S;\n1;K;" + value, 2, NoteKind::kValueField},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<Note> notes = List(row.file).listing.notes;
        for (const Note& note : notes) EXPECT_FALSE(note.line == row.line && note.kind == row.wrong) << Describe(notes);
        EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
            return a.line < b.line;
        })) << Describe(notes);
    }
    // A head line read in three pieces is one over-long head line.
    const std::vector<Note> pieces = List(";S;" + std::string(700, 'h') + "\n1;K;" + value + "\n").listing.notes;
    long longLines = 0;
    for (const Note& note : pieces) {
        if (note.kind != NoteKind::kLongLine) continue;
        ++longLines;
        EXPECT_EQ(note.limit, 199u);
    }
    EXPECT_EQ(longLines, 1) << Describe(pieces);
}

const bool kPosixHere = kPlatformConventions == CommandLineConventions::kPosix;

// What decides whether check calls a file usable: the launcher's record, a
// value field that is an encipherment, a name a program can have.
TEST(ListRecords, TellsWhetherTheLauncherGetsAUsableDatabaseSystem) {
    const struct {
        const char* name;
        std::string file;
        bool usable;
    } rows[] = {
        {"a plain name", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n", true},
        // Bytes from 0x80 are characters of the ANSI code page ("\xC9T\xC9"
        // is "ÉTÉ" in code page 1252), no control bytes.
        {"a name from the ANSI code page", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("\xC9T\xC9") + "\n", true},
        {"no launcher's record", ";D;\n3;OTHER;" + EncipherHexValue("MSSQL") + "\n", false},
        {"an empty name", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("") + "\n", false},
        {"a name with a separator", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("A\\B") + "\n", false},
        // The verdict is this system's launcher's: a name no Windows file
        // has, or one with the blank kept (VESTROPA_MSSQL .EXE), is started
        // as it stands on POSIX; Windows' view is a note.
        {"a name no Windows file has", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("SQL*SERVER") + "\n", kPosixHere},
        {"a name ending in a blank", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL ") + "\n", kPosixHere},
        {"a name starting with a blank", ";D;\n3;DB_SYSTEM;" + EncipherHexValue(" A?B") + "\n", kPosixHere},
        {"a blank within a name", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MS SQL") + "\n", true},
        {"typed as plain text", ";D;\n3;DB_SYSTEM;MSSQL\n", false},
        // An entry line without line end: its value reads as empty.
        {"no line end", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL"), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(List(row.file).listing.usable, row.usable) << row.name;
    }
}

TEST(ListRecords, StopsWhenTheSinkDoes) {
    const std::string value = EncipherHexValue("ABC");
    std::string file;
    for (int i = 0; i < 10; ++i) file += ";S;\n1;K;" + value + "\n";
    MemorySource source{file};
    int taken = 0;
    const RecordSink sink{[](void* context, const ListedRecord&) { return ++*static_cast<int*>(context) < 3; }, &taken};
    const RecordListing listing = ListRecords(SourceOf(&source), sink);
    EXPECT_TRUE(listing.stopped);
    EXPECT_EQ(taken, 3);
}

}  // namespace
