#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_value.h"
#include "record_listing.h"

namespace {

using namespace std::string_literals;

TEST(ListRecords, ListsEveryRecordDecipheredAndMarksTheLaunchersOwn) {
    const std::string file = ";GENERAL;\r\n1;LANGUAGE;" + EncipherHexValue("DE") + "\r\n;DATABASE;\r\n3;DB_SYSTEM;" +
                             EncipherHexValue("MSSQL") + "\r\n;DATABASE;\r\n0;DB_NAME;" + EncipherHexValue("KALV") +
                             "\r\n";
    const RecordListing listing = ListRecords(file);
    ASSERT_EQ(listing.records.size(), 3u);
    const ListedRecord& system = listing.records[1];
    EXPECT_EQ(system.record.headLine, 3);
    EXPECT_EQ(system.record.entryLine, 4);
    EXPECT_EQ(system.record.number, 3);
    EXPECT_EQ(system.record.section, "DATABASE");
    EXPECT_EQ(system.record.key, "DB_SYSTEM");
    EXPECT_EQ(system.hexValue, EncipherHexValue("MSSQL"));
    EXPECT_EQ(system.value, "MSSQL");
    EXPECT_EQ(listing.records[0].value, "DE");
    // Only the first match is the launcher's, though number 0 matches too.
    EXPECT_FALSE(listing.records[0].takenByLauncher);
    EXPECT_TRUE(system.takenByLauncher);
    EXPECT_FALSE(listing.records[2].takenByLauncher);
    EXPECT_TRUE(listing.notes.empty());
}

TEST(ListRecords, PointsOutLinesReadOtherwiseThanTheyLook) {
    const std::string value = EncipherHexValue("ABC");
    const struct {
        const char* name;
        std::string file;
        long line;
        const char* note;  // part of the note's text
    } rows[] = {
        // The rest of a cut line pairs with the line after it.
        {"over-long head line", ";S;" + std::string(300, 'h') + "\n1;K;" + value + "\n;T;\n", 1, "longer than the 199"},
        {"over-long entry line", ";S;\n1;K;" + std::string(450, 'A') + "\n;T;\n", 2, "longer than the 399"},
        {"odd last line", ";S;\n1;K;" + value + "\n;T;\n", 3, "never examined"},
        {"0x1A", ";S;\n1;K;" + value + "\n\x1A;T;\n2;L;" + value + "\n", 3, "0x1A (at offset 25)"},
        {"zero byte", ";S;\n1;K;" + value + "\0x\n"s, 2, "zero byte"},
        {"no final line end", ";S;\n1;K;" + value, 2, "no line end"},
        // A file that lost its first head line: the launcher pairs its
        // first entry line with the next one, whatever the number's sign.
        {"head line numbered", "2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n", 1, "pairs the lines otherwise"},
        {"head line numbered -2", "-2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n", 1,
         "pairs the lines otherwise"},
        {"head line numbered +2", " +2;EXTRA;" + value + "\n3;DB_SYSTEM;" + value + "\n", 1,
         "pairs the lines otherwise"},
        {"entry line that is a head line", "\n;D;\n3;DB_SYSTEM;" + value + "\n", 1, "pairs the lines otherwise"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const RecordListing listing = ListRecords(row.file);
        std::string all;
        bool found = false;
        for (const ListingNote& note : listing.notes) {
            all += note.text + "\n";
            found = found || (note.line == row.line && note.text.find(row.note) != std::string::npos);
        }
        EXPECT_TRUE(found) << all;
    }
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
        const RecordListing listing = ListRecords(row.file);
        std::string all;
        std::vector<long> lines;
        for (const ListingNote& note : listing.notes) {
            all += note.text + "\n";
            lines.push_back(note.line);
        }
        EXPECT_EQ(lines, row.lines) << all;
    }
}

}  // namespace
