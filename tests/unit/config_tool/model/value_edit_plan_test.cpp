#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "hex_value.h"
#include "record_model.h"
#include "test_seed.h"
#include "value_cipher.h"
#include "value_edit_plan.h"

namespace {

using namespace std::string_literals;

const LookupRequest kLauncher = LauncherRequest();

RecordSelector LookupOf(const LookupRequest& request) {
    return RecordSelector{request.section, request.key, request.number, true};
}

// The file as the edit leaves it.
std::string NewBytes(const std::string& bytes, const ValueEdit& edit) {
    return bytes.substr(0, edit.offset) + edit.hexText + bytes.substr(edit.offset + edit.length);
}

// The file's lines as its bytes hold them, each with its line feed.
std::vector<std::string> RawLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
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
void ExpectEdited(const std::string& bytes, const LookupRequest& request, const std::string& value) {
    ValueEdit edit;
    EditRefusal refusal;
    ASSERT_TRUE(PlanValueEdit(bytes, LookupOf(request), value, &edit, &refusal)) << static_cast<int>(refusal.kind);
    // A record that reads as the value already is left as it is.
    if (edit.unchanged) {
        EXPECT_EQ(model::Lookup(bytes, {request.section, request.key, request.number}).value, value);
        EXPECT_EQ(edit.length, 0u);
        EXPECT_EQ(edit.hexText, "");
        return;
    }
    const std::string newBytes = NewBytes(bytes, edit);
    EXPECT_EQ(model::Lookup(newBytes, {request.section, request.key, request.number}).value, value);
    const std::vector<std::string> before = RawLines(bytes);
    const std::vector<std::string> after = RawLines(newBytes);
    ASSERT_EQ(before.size(), after.size());
    const auto entry = static_cast<std::size_t>(edit.record.entryLine - 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i != entry) {
            EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
        }
    }
    const std::string& line = before[entry];
    const std::size_t second = line.find(';', line.find(';') + 1);
    const std::size_t end = line.size() - (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0 ? 2 : 1);
    EXPECT_EQ(after[entry], line.substr(0, second + 1) + EncipherRecordValue(value) + line.substr(end));
}

TEST(PlanValueEdit, WritesOnlyTheValueFieldAndReadsItBack) {
    const std::string mssql = EncipherHexValue("MSSQL");
    const struct {
        const char* name;
        std::string bytes;
        LookupRequest request;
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectEdited(row.bytes, row.request, row.value);
    }
}

TEST(PlanValueEdit, RefusesWhatCouldNotBeReadBack) {
    const std::string mssql = EncipherHexValue("MSSQL");
    const std::string good = ";D;\n3;DB_SYSTEM;" + mssql + "\n";
    using Kind = EditRefusalKind;
    const struct {
        const char* name;
        std::string bytes;
        std::string value;
        Kind kind;
        long line;
    } rows[] = {
        {"no matching record", ";D;\n3;KEY;" + mssql + "\n", "ABC", Kind::kNoRecord, 0},
        {"no matching record before a 0x1A", "\x1A;D;\n3;DB_SYSTEM;" + mssql + "\n", "ABC", Kind::kNoRecord, 0},
        {"a value too long for its line", good, std::string(193, 'V'), Kind::kValueTooLong, 2},
        {"an entry line of 400 characters", ";D;\n1234;DB_SYSTEM;" + mssql + "\n", std::string(192, 'V'),
         Kind::kValueTooLong, 2},
        {"a line feed in the value", good, "A\nB", Kind::kValueLineBreak, 0},
        {"a carriage return in the value", good, "A\rB", Kind::kValueLineBreak, 0},
        {"a zero byte in the value", good, "A\0B"s, Kind::kValueZeroByte, 0},
        {"an entry line over 399 characters", ";D;\n3;DB_SYSTEM;" + std::string(400, 'A') + "\n", "ABC",
         Kind::kEntryLineTooLong, 2},
        {"the last line without a line end", ";D;\n3;DB_SYSTEM;" + mssql, "ABC", Kind::kNoLineEnd, 2},
        {"a line ended by 0x1A", ";D;\n3;DB_SYSTEM;" + mssql + "\x1A\n", "ABC", Kind::kNoLineEnd, 2},
        {"a zero byte in the entry line", ";D;\n3;DB_SYSTEM;" + mssql + "\0x\n"s, "ABC", Kind::kEntryLineZeroByte, 2},
        {"one ';'", ";D;\n0;" + mssql + "\n", "ABC", Kind::kNoValueField, 2},
        {"no ';'", ";D;\n" + mssql + "\n", "ABC", Kind::kNoValueField, 2},
        {"an empty key field", ";D;\n0;;" + mssql + "\n", "ABC", Kind::kEmptyKeyField, 2},
        {"paired across an over-long head line", ";X;" + std::string(300, 'h') + "\n0;DB_SYSTEM;" + mssql + "\n", "ABC",
         Kind::kPairedAcrossLongLine, 1},
        {"paired across an over-long entry line",
         ";A;\n1;A;" + std::string(450, 'B') + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n", "ABC", Kind::kPairedAcrossLongLine,
         2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ValueEdit edit;
        EditRefusal refusal;
        EXPECT_FALSE(PlanValueEdit(row.bytes, RecordSelector{}, row.value, &edit, &refusal));
        EXPECT_EQ(refusal.kind, row.kind);
        EXPECT_EQ(refusal.line, row.line);
    }
    // What the selection saw goes with its refusal: the field in another
    // letter case.
    ValueEdit edit;
    EditRefusal refusal;
    RecordSelector selector;
    selector.key = "db_system";
    EXPECT_FALSE(PlanValueEdit(good, selector, "ABC", &edit, &refusal));
    EXPECT_EQ(refusal.selection.keyInOtherCase, "DB_SYSTEM");
}

// A value refused as too long names the size that fits: that size is
// taken, one byte more is not, whatever the room before the value field.
TEST(PlanValueEdit, ATooLongValueIsRefusedWithTheSizeThatFits) {
    for (std::size_t digits = 1; digits <= 24; ++digits) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        const std::string bytes = ";D;\n" + std::string(digits, '1') + ";DB_SYSTEM;" + EncipherHexValue("X") + "\n";
        ValueEdit edit;
        EditRefusal refusal;
        ASSERT_FALSE(PlanValueEdit(bytes, RecordSelector{}, std::string(200, 'V'), &edit, &refusal));
        ASSERT_EQ(refusal.kind, EditRefusalKind::kValueTooLong);
        EXPECT_EQ(refusal.lineLength, digits + 11 + 400 + 1);
        const std::size_t fits = refusal.fits;
        EXPECT_TRUE(PlanValueEdit(bytes, RecordSelector{}, std::string(fits, 'V'), &edit, &refusal));
        EXPECT_FALSE(PlanValueEdit(bytes, RecordSelector{}, std::string(fits + 1, 'V'), &edit, &refusal));
        EXPECT_EQ(refusal.kind, EditRefusalKind::kValueTooLong);
    }
    // Beside a long key: 200 characters leave room for 12 blocks.
    const std::string longKey = ";D;\n0;" + std::string(200, 'K') + ";" + EncipherHexValue("X") + "\n";
    ValueEdit beside;
    EditRefusal besideRefusal;
    EXPECT_FALSE(PlanValueEdit(longKey, RecordSelector{}, std::string(97, 'V'), &beside, &besideRefusal));
    EXPECT_EQ(besideRefusal.fits, 96u);
    // A key that leaves less than one block's room: not even the empty
    // value fits.
    const std::string bytes = ";D;\n0;" + std::string(381, 'K') + ";\n";
    ValueEdit edit;
    EditRefusal refusal;
    EXPECT_FALSE(PlanValueEdit(bytes, RecordSelector{}, "", &edit, &refusal));
    EXPECT_EQ(refusal.kind, EditRefusalKind::kValueTooLong);
    EXPECT_EQ(refusal.fits, 0u);
}

// Random files of records with every kind of line end: whatever the edit
// takes on, the lookup reads back, and it changes nothing outside the
// record's value field.
TEST(PlanValueEdit, EditsRandomFilesSoundly) {
    const unsigned seed = TestSeed("PlanValueEdit");
    std::mt19937 random(seed);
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
        const LookupRequest request{std::string("S").append(1, static_cast<char>('0' + random() % 4)),
                                    std::string("K").append(1, static_cast<char>('0' + random() % 4)),
                                    static_cast<std::int32_t>(random() % 4)};
        const std::string value(random() % 40, static_cast<char>('a' + random() % 26));
        SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        ValueEdit edit;
        EditRefusal refusal;
        if (!PlanValueEdit(bytes, LookupOf(request), value, &edit, &refusal)) {
            EXPECT_EQ(refusal.kind, EditRefusalKind::kNoRecord);
            continue;
        }
        ++edited;
        ExpectEdited(bytes, request, value);
    }
    EXPECT_GT(edited, 0);
}

}  // namespace
