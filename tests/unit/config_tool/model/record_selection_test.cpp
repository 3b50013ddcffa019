// Which record a selector takes, as the launcher's walk reads the file, and
// what a miss tells.

#include "config_tool/model/record_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "config/hex_value.h"
#include "tests/support/memory_source.h"

namespace {

// Records on lines 1,2 / 3,4 / 5,6 / 7,8 / 9,10.
const std::string kFile = ";GENERAL;\n1;LANGUAGE;" + EncipherHexValue("DE") + "\n;GENERAL;\n2;INSTALL_DIR;" +
                          EncipherHexValue("C:") + "\n;DATABASE;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") +
                          "\n;DATABASE;\n0;DB_NAME;" + EncipherHexValue("KALV") + "\n;;\n5;X;" + EncipherHexValue("Y") +
                          "\n";

// Starts a fresh stream over a source that hands out `chunk` bytes at a time, so each call reads
// `bytes` from its first byte. StartRecordStream must run before SelectRecord. The default of 5
// bytes splits most fields across pieces, so a match cannot depend on a whole line arriving in one
// read.
Selection Select(const RecordSelector& selector, const std::string& bytes = kFile, std::size_t chunk = 5) {
    MemorySource source{bytes, chunk};
    RecordStream stream;
    StartRecordStream(&stream, SourceOf(&source));
    return SelectRecord(&stream, selector);
}

// The fields given (null: not given).
RecordSelector Fields(const char* section, const char* key, std::optional<std::int32_t> number, bool lookup = false) {
    // A null section or key leaves that field as a default selector holds it, and a `number` of
    // nullopt leaves the number out. This is what separates "not given" from the empty section
    // that "" asks for.
    RecordSelector selector;
    if (section != nullptr) selector.section = section;
    if (key != nullptr) selector.key = key;
    selector.number = number;
    selector.lookup = lookup;
    return selector;
}

TEST(SelectRecord, TakesTheRecordTheSelectorNames) {
    const struct {
        const char* name;
        RecordSelector selector;
        long headLine;  // 0: none
        bool isLaunchersRecord;
    } rows[] = {
        {"no selector: the launcher's record", {}, 5, true},
        {"one field", Fields(nullptr, "DB_NAME", std::nullopt), 7, false},
        {"all given fields must match", Fields("GENERAL", "INSTALL_DIR", std::nullopt), 3, false},
        {"a field that is not the lookup's", Fields(nullptr, nullptr, 0), 7, false},
        {"no record has both", Fields("GENERAL", nullptr, 3), 0, false},
        // The lookup: any one field, those left out "", DB_SYSTEM and 0.
        {"lookup by number, key DB_SYSTEM still in", Fields(nullptr, nullptr, 2, true), 3, false},
        {"lookup: the first record with any", Fields("DATABASE", "NONE", 9, true), 5, true},
        {"lookup without fields", Fields(nullptr, nullptr, std::nullopt, true), 5, true},
        {"lookup that finds nothing", Fields("X", "Y", 9, true), 0, false},
        // Section ";;" gives ";" and the line feed, not the empty section.
        {"an empty section field", Fields("", nullptr, std::nullopt), 0, false},
    };
    // A head line of 0 in a row means nothing may be found, so the record's fields are checked
    // only on a hit.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Selection selection = Select(row.selector);
        EXPECT_EQ(selection.found, row.headLine != 0);
        if (!selection.found) continue;
        EXPECT_EQ(selection.record.headLine, row.headLine);
        // No line in kFile is blank or cut, so each record's entry line is the line right after
        // its head line.
        EXPECT_EQ(selection.record.entryLine, row.headLine + 1);
        EXPECT_EQ(selection.record.isLaunchersRecord, row.isLaunchersRecord);
    }
}

// Only the first record the launcher's lookup takes is the launcher's, even
// where a later one would match it as well.
TEST(SelectRecord, TellsWhetherTheSelectedRecordIsTheLaunchers) {
    // The launcher's lookup fills its missing fields with DB_SYSTEM and 0, so it takes the first
    // record by its number 0. The second record matches that lookup too, by its key, but selecting
    // it by key does not make it the launcher's.
    const std::string file = ";S;\n0;A;" + EncipherHexValue("1") + "\n;S;\n0;DB_SYSTEM;" + EncipherHexValue("2") + "\n";
    EXPECT_TRUE(Select(Fields(nullptr, "A", std::nullopt), file).record.isLaunchersRecord);
    EXPECT_FALSE(Select(Fields(nullptr, "DB_SYSTEM", std::nullopt), file).record.isLaunchersRecord);
}

TEST(SelectRecord, AMissNamesTheFieldsThatDifferOnlyInLetterCase) {
    const Selection key = Select(Fields(nullptr, "db_name", std::nullopt));
    EXPECT_FALSE(key.found);
    EXPECT_EQ(key.keyInOtherCase, "DB_NAME");
    EXPECT_EQ(key.sectionInOtherCase, std::nullopt);
    // No record has number 9, so this misses even with the letter case corrected. Both the section
    // and the key still get their upper-case hints.
    const Selection both = Select(Fields("General", "language", 9));
    EXPECT_EQ(both.sectionInOtherCase, "GENERAL");
    EXPECT_EQ(both.keyInOtherCase, "LANGUAGE");
    // The same text is no hint; a lookup has none.
    EXPECT_EQ(Select(Fields("GENERAL", nullptr, 9)).sectionInOtherCase, std::nullopt);
    EXPECT_EQ(Select(Fields(nullptr, "db_name", 9, true)).keyInOtherCase, std::nullopt);
}

// get reads no further than the record it prints.
TEST(SelectRecord, StopsReadingAtTheSelectedRecord) {
    // The file is padded past 100000 bytes with records that never match. With 64-byte reads, a
    // position within one piece shows that selection stopped in the first read and never walked
    // the rest.
    std::string file = ";S;\n1;FIRST;" + EncipherHexValue("A") + "\n";
    while (file.size() < 100000) file += ";S;\n2;OTHER;" + EncipherHexValue("B") + "\n";
    MemorySource source{file, 64};
    RecordStream stream;
    StartRecordStream(&stream, SourceOf(&source));
    EXPECT_TRUE(SelectRecord(&stream, Fields(nullptr, "FIRST", std::nullopt)).found);
    EXPECT_LE(source.position, 64u);
}

}  // namespace

// A miss names the record the file shows, where a blank or over-long line
// before it makes the launcher pair its lines otherwise.
TEST(SelectRecord, AMissNamesTheRecordAShiftedPairingHides) {
    // Each file lays out a record under a blank or cut line before it. The launcher pairs that
    // record's lines otherwise, so the selector misses, and the miss should name the record
    // together with the shift that hid it.
    const std::string value = EncipherHexValue("MSSQL");
    const struct {
        const char* name;
        std::string file;
        RecordSelector selector;
        long headLine;  // of the hidden record; 0: none
        PairingShift::Kind shift;
        long shiftLine;
    } rows[] = {
        {"a blank line before the launcher's record", "\n;;\n0;DB_SYSTEM;" + value + "\n",
         Fields(nullptr, "DB_SYSTEM", std::nullopt), 2, PairingShift::kBlankLine, 1},
        {"a blank line between records", ";A;\n1;K;" + value + "\n\n;B;\n2;DB_NAME;" + value + "\n;C;\n3;Z;\n",
         Fields("B", "DB_NAME", std::nullopt), 4, PairingShift::kBlankLine, 3},
        {"an over-long line before it",
         ";" + std::string(250, 'L') + "\n1;K;" + value + "\n;B;\n2;DB_NAME;" + value + "\n",
         Fields(nullptr, "DB_NAME", std::nullopt), 3, PairingShift::kLongLine, 1},
        {"no shift: a plain miss", ";A;\n1;K;" + value + "\n", Fields(nullptr, "DB_NAME", std::nullopt), 0,
         PairingShift::kNone, 0},
        {"a shift, but no such record", "\n;;\n0;DB_SYSTEM;" + value + "\n", Fields(nullptr, "OTHER", std::nullopt), 0,
         PairingShift::kNone, 0},
    };
    // The hidden record's lines are counted as the file shows them, head line then the next line,
    // not as the shifted walk pairs them.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Selection selection = Select(row.selector, row.file);
        EXPECT_FALSE(selection.found);
        ASSERT_EQ(selection.hiddenByShift.has_value(), row.headLine != 0);
        if (row.headLine == 0) continue;
        EXPECT_EQ(selection.hiddenByShift->headLine, row.headLine);
        EXPECT_EQ(selection.hiddenByShift->entryLine, row.headLine + 1);
        EXPECT_EQ(selection.hidingShift.kind, row.shift);
        EXPECT_EQ(selection.hidingShift.line, row.shiftLine);
    }
}

// --line names one record by its head line, as show prints it: also the
// second of two records of the same section and key.
TEST(SelectRecord, TakesTheRecordOfAHeadLine) {
    // The two records share section, key and number and differ only in value. Only the head line
    // can tell them apart.
    const std::string file = ";S;\n1;K;" + EncipherHexValue("A") + "\n;S;\n1;K;" + EncipherHexValue("B") + "\n";
    const auto line = [](long headLine, const char* key = nullptr) {
        RecordSelector selector = Fields(nullptr, key, std::nullopt);
        selector.headLine = headLine;
        return selector;
    };
    const struct {
        const char* name;
        RecordSelector selector;
        long headLine;  // 0: none
    } rows[] = {
        {"the first", line(1), 1},
        {"the second of the same section and key", line(3), 3},
        {"with a field that matches", line(3, "K"), 3},
        {"with a field that does not", line(3, "X"), 0},
        {"an entry line", line(2), 0},
        {"past the end", line(5), 0},
        {"with --lookup: the line still names one record",
         [&] {
             RecordSelector selector = line(3);
             selector.lookup = true;
             return selector;
         }(),
         3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Selection selection = Select(row.selector, file);
        EXPECT_EQ(selection.found, row.headLine != 0);
        if (selection.found) {
            EXPECT_EQ(selection.record.headLine, row.headLine);
        }
    }
}
