/*
 * Tests PlanValueEdit against model::Lookup, which acts as an independent reader. ExpectEdited
 * requires that a planned edit reads back through the lookup. If the edit is marked unchanged, the
 * bytes must stay exactly as they were. Otherwise only the entry line may change, and only between
 * its second ';' and its line end. Tables cover kinds of line end, value lengths and refusals with
 * their error text. A sweep of number-field widths checks that the reported maximum length is
 * exact, and random files with a printed seed test the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "hex_value.h"
#include "record_model.h"
#include "record_value.h"
#include "value_edit.h"

namespace {

using namespace std::string_literals;

// Built once at static initialisation and shared by every row that targets the launcher's record.
const RecordRequest kLauncher = LauncherRequest();

// The file's lines as its bytes hold them, each with its line feed.
std::vector<std::string> RawLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        // The end is one past the next '\n', or the end of the bytes when none follows. With
        // "a\nb", find gives npos for the second line, min gives size-1 = 2, and end is 3, so a
        // last line without a line feed is kept whole. CRs stay inside their line.
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size() - 1) + 1;
        lines.push_back(bytes.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Every line of the file stays as it was but the record's entry line, whose
// value field (from its second ";" up to its CR LF or LF) holds the value's
// encipherment; the lookup, and an independent reading of the file, read
// the value back.
void ExpectEdited(const std::string& bytes, const RecordRequest& request, const std::string& value) {
    ValueEdit edit;
    std::string error;
    // A failed plan stops this row and prints the error, because nothing below makes sense without
    // an edit.
    ASSERT_TRUE(PlanValueEdit(bytes, LookupSelector(request), value, &edit, &error)) << error;
    // The value must read back through model::Lookup using the request's section, key and number.
    EXPECT_EQ(model::Lookup(edit.bytes, {request.section, request.key, request.number}).value, value);
    // A record that reads as the value already is left as it is.
    if (edit.unchanged) {
        EXPECT_EQ(edit.bytes, bytes);
        return;
    }
    const std::vector<std::string> before = RawLines(bytes);
    const std::vector<std::string> after = RawLines(edit.bytes);
    // The line counts must match, so the edit never adds or removes a line feed.
    ASSERT_EQ(before.size(), after.size());
    // entryLine counts from 1, and the vector counts from 0.
    const auto entry = static_cast<std::size_t>(edit.record.entryLine - 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i != entry) {
            EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
        }
    }
    const std::string& line = before[entry];
    // The value field starts just after the second ';'. Any later ';' belongs to the old value and
    // is replaced with it.
    const std::size_t second = line.find(';', line.find(';') + 1);
    // Only a final CR LF or LF is kept as the tail. For "3;K;AB\r\n", second is 3 and end is 6, so
    // the expected line is "3;K;" plus the encipherment plus "\r\n".
    const std::size_t end = line.size() - (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? 2 : 1);
    EXPECT_EQ(after[entry], line.substr(0, second + 1) + EncipherRecordValue(value) + line.substr(end));
}

TEST(PlanValueEdit, WritesOnlyTheValueFieldAndReadsItBack) {
    const std::string mssql = EncipherHexValue("MSSQL");
    const struct {
        const char* name;
        std::string bytes;
        RecordRequest request;
        std::string value;
    } rows[] = {
        {"LF", ";DATABASE;\n3;DB_SYSTEM;" + mssql + "\n;X;\n4;DB_NAME;" + mssql + "\n", kLauncher, "ORACLE"},
        {"CR LF", ";DATABASE;\r\n3;DB_SYSTEM;" + mssql + "\r\n;X;\r\n4;N;" + mssql + "\r\n", kLauncher, "ORACLE"},
        {"lone CRs elsewhere", ";A\r;\r\n1;K\r;" + mssql + "\r\r\n;DATABASE;\n3;DB_SYSTEM;" + mssql + "\n", kLauncher,
         "ABC"},
        {"a longer value", ";D;\n3;DB_SYSTEM;" + mssql + "\n", kLauncher, "A_DATABASE_SYSTEM_NAME_OF_FORTY_CHARS_XY"},
        {"a shorter value", ";D;\n3;DB_SYSTEM;" + EncipherHexValue("A_DATABASE_SYSTEM_NAME") + "\n", kLauncher, "X"},
        {"the empty value", ";D;\n3;DB_SYSTEM;" + mssql + "\n", kLauncher, ""},
        {"an empty value field", ";D;\n3;DB_SYSTEM;\n", kLauncher, "ABC"},
        {"a value with ';' after it", ";D;\n3;DB_SYSTEM;" + mssql + ";more\n", kLauncher, "ABC"},
        {"other request", ";A;\n1;A;" + mssql + "\n;B;\n2;B;" + mssql + "\n", {"B", "-", 9}, "NEW"},
        {"by number", ";A;\n1;A;" + mssql + "\n;B;\n-7;B;" + mssql + "\n", {"-", "-", -7}, "NEW"},
        {"before a 0x1A", ";D;\n3;DB_SYSTEM;" + mssql + "\n\x1A;E;\n4;X;Y\n", kLauncher, "ABC"},
        {"bytes from 0x80", ";D;\n3;DB_SYSTEM;" + mssql + "\n", kLauncher, "\xE4\xF6\xFC\xFF"},
        {"the longest value that fits", ";D;\n3;DB_SYSTEM;" + mssql + "\n", kLauncher, std::string(192, 'V')},
        // 14 + 384 characters and the line feed: the longest line the
        // launcher reads whole.
        {"an entry line of exactly 399 characters", ";D;\n123;DB_SYSTEM;" + mssql + "\n", kLauncher,
         std::string(192, 'V')},
    };
    // Each row runs through the full ExpectEdited check, so every kind of line end and length is
    // also read back.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectEdited(row.bytes, row.request, row.value);
    }
}

TEST(PlanValueEdit, RefusesWhatCouldNotBeReadBack) {
    const std::string mssql = EncipherHexValue("MSSQL");
    const std::string good = ";D;\n3;DB_SYSTEM;" + mssql + "\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string value;
        // The file's 399-character row reaches the limit. The "400 characters" row here has one
        // more digit, so "1234;DB_SYSTEM;" gives 15 + 384 + the line feed = 400.
        const char* reason;  // part of the error
    } rows[] = {
        {"no matching record", ";D;\n3;KEY;" + mssql + "\n", "ABC", "no record matches"},
        {"no matching record before a 0x1A", "\x1A;D;\n3;DB_SYSTEM;" + mssql + "\n", "ABC", "no record matches"},
        {"a value too long for its line", good, std::string(193, 'V'), "too long"},
        {"an entry line of 400 characters", ";D;\n1234;DB_SYSTEM;" + mssql + "\n", std::string(192, 'V'),
         "its entry line would be 400 characters"},
        {"a line feed in the value", good, "A\nB", "line break"},
        {"a carriage return in the value", good, "A\rB", "line break"},
        {"a zero byte in the value", good, "A\0B"s, "zero byte"},
        {"an entry line over 399 characters", ";D;\n3;DB_SYSTEM;" + std::string(400, 'A') + "\n", "ABC",
         "longer than 399"},
        {"the last line without a line end", ";D;\n3;DB_SYSTEM;" + mssql, "ABC", "no line end"},
        {"a line ended by 0x1A", ";D;\n3;DB_SYSTEM;" + mssql + "\x1A\n", "ABC", "no line end"},
        {"a zero byte in the entry line", ";D;\n3;DB_SYSTEM;" + mssql + "\0x\n"s, "ABC", "zero byte"},
        {"one ';'", ";D;\n0;" + mssql + "\n", "ABC", "fewer than two"},
        {"no ';'", ";D;\n" + mssql + "\n", "ABC", "fewer than two"},
        {"an empty key field", ";D;\n0;;" + mssql + "\n", "ABC", "empty key field"},
        {"paired across an over-long head line", ";X;" + std::string(300, 'h') + "\n0;DB_SYSTEM;" + mssql + "\n", "ABC",
         "over-long"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ValueEdit edit;
        std::string error;
        // Every row uses the default RecordSelector. Each row must be refused, and the error must
        // contain the row's reason fragment.
        EXPECT_FALSE(PlanValueEdit(row.bytes, RecordSelector{}, row.value, &edit, &error));
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

// A value refused as too long names the size that fits: that size is
// taken, one byte more is not, whatever the room before the value field.
TEST(PlanValueEdit, ATooLongValueIsRefusedWithTheSizeThatFits) {
    // Widening the number field from 1 to 24 digits shrinks the room left for the value, so the
    // size that fits has to be recomputed each time.
    for (std::size_t digits = 1; digits <= 24; ++digits) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        const std::string bytes = ";D;\n" + std::string(digits, '1') + ";DB_SYSTEM;" + EncipherHexValue("X") + "\n";
        ValueEdit edit;
        std::string error;
        // A 200-byte value exceeds even the 192 accepted in the success table, so it is refused at
        // every width.
        ASSERT_FALSE(PlanValueEdit(bytes, RecordSelector{}, std::string(200, 'V'), &edit, &error));
        const std::size_t at = error.find("a value of at most ");
        ASSERT_NE(at, std::string::npos) << error;
        // The prefix "a value of at most " is 19 characters long. stoul reads the digits after it
        // and stops at the first non-digit.
        const std::size_t fits = std::stoul(error.substr(at + 19));
        EXPECT_TRUE(PlanValueEdit(bytes, RecordSelector{}, std::string(fits, 'V'), &edit, &error)) << error;
        EXPECT_FALSE(PlanValueEdit(bytes, RecordSelector{}, std::string(fits + 1, 'V'), &edit, &error));
        EXPECT_NE(error.find("too long"), std::string::npos) << error;
    }
    // A key that leaves less than one block's room: not even the empty
    // value fits.
    const std::string bytes = ";D;\n0;" + std::string(381, 'K') + ";\n";
    ValueEdit edit;
    std::string error;
    EXPECT_FALSE(PlanValueEdit(bytes, RecordSelector{}, "", &edit, &error));
    EXPECT_NE(error.find("here no value fits"), std::string::npos) << error;
}

// Random files of records with every kind of line end: whatever the edit
// takes on, the lookup reads back, and it changes nothing outside the
// record's value field.
TEST(PlanValueEdit, EditsRandomFilesSoundly) {
    const auto seed = std::random_device{}();
    // The seed is printed so that a failing run can be replayed with the same files.
    std::printf("PlanValueEdit seed: %u\n", seed);
    std::mt19937 random(seed);
    // Three kinds of line end, including CR CR LF, whose first CR is not part of the CR LF end.
    const char* lineEnds[] = {"\n", "\r\n", "\r\r\n"};
    int edited = 0;
    for (int trial = 0; trial < 200; ++trial) {
        std::string bytes;
        const int records = 1 + static_cast<int>(random() % 5);
        for (int r = 0; r < records; ++r) {
            const auto digit = [&](unsigned range) { return static_cast<char>('0' + random() % range); };
            bytes.append(";S").append(1, digit(3)).append(";").append(lineEnds[random() % 3]);
            bytes.append(1, digit(3)).append(";K").append(1, digit(3)).append(";");
            bytes.append(EncipherHexValue(std::string(1 + random() % 20, 'v'))).append(lineEnds[random() % 3]);
        }
        // Section, key and number are drawn from 0–3, while the file only uses 0–2, so some
        // requests can match no record. That is the only refusal accepted below.
        const RecordRequest request{std::string("S").append(1, static_cast<char>('0' + random() % 4)),
                                    std::string("K").append(1, static_cast<char>('0' + random() % 4)),
                                    static_cast<std::int32_t>(random() % 4)};
        // 0–39 copies of one lowercase letter stay under the 192-byte limit and hold no line break
        // or zero byte, so only a missing record should cause a refusal.
        const std::string value(random() % 40, static_cast<char>('a' + random() % 26));
        SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        ValueEdit edit;
        std::string error;
        if (!PlanValueEdit(bytes, LookupSelector(request), value, &edit, &error)) {
            EXPECT_NE(error.find("no record matches"), std::string::npos) << error;
            continue;
        }
        ++edited;
        ExpectEdited(bytes, request, value);
    }
    // Guards against a run in which every trial missed, which would leave the soundness check
    // empty.
    EXPECT_GT(edited, 0);
}

}  // namespace
