#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "config/hex_value.h"
#include "config_tool/model/value_cipher.h"
#include "config_tool/model/value_edit_plan.h"
#include "tests/support/record_model.h"
#include "tests/support/test_seed.h"

namespace {

using namespace std::string_literals;

const LookupRequest kLauncher = LauncherRequest();

// The reading of the file is what these tests are about: names no program
// has are written too (their refusal has a test of its own).
const ValueEditOptions kAnyName{true};

RecordSelector LookupOf(const LookupRequest& request) {
    return RecordSelector{request.section, request.key, request.number, true, std::nullopt};
}

// The file as the edit leaves it.
std::string NewBytes(const std::string& bytes, const ValueEdit& edit) {
    const auto offset = static_cast<std::size_t>(edit.splice.offset);
    EXPECT_EQ(bytes.substr(offset, edit.splice.replaced.size()), edit.splice.replaced);
    return bytes.substr(0, offset) + edit.splice.bytes + bytes.substr(offset + edit.splice.replaced.size());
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
    ASSERT_TRUE(PlanValueEdit(bytes, LookupOf(request), value, kAnyName, &edit, &refusal))
        << static_cast<int>(refusal.kind);
    // A record that reads as the value already is left as it is.
    if (edit.unchanged) {
        EXPECT_EQ(model::Lookup(bytes, {request.section, request.key, request.number}).value, value);
        EXPECT_EQ(edit.splice, ByteSplice{});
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

    // A value that fits the old field's whole blocks has a form of the old
    // field's length too: zero bytes after it, read as the value, and
    // planned again on, the record holds the value already.
    const std::string oldField = line.substr(second + 1, end - second - 1);
    const bool fits = oldField.size() % 16 == 0 && value.size() <= oldField.size() / 2 &&
                      oldField.size() != EncipherRecordValue(value).size();
    EXPECT_EQ(!edit.splice.sameLength.empty(), fits);
    if (edit.splice.sameLength.empty()) return;
    EXPECT_EQ(edit.splice.sameLength.size(), edit.splice.replaced.size());
    ValueEdit padded = edit;
    padded.splice.bytes = edit.splice.sameLength;
    const std::string paddedBytes = NewBytes(bytes, padded);
    EXPECT_EQ(model::Lookup(paddedBytes, {request.section, request.key, request.number}).value, value);
    ValueEdit again;
    ASSERT_TRUE(PlanValueEdit(paddedBytes, LookupOf(request), value, kAnyName, &again, &refusal));
    EXPECT_TRUE(again.unchanged);
    EXPECT_EQ(again.oldValue, value);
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
        {"a line ended by 0x1A", ";D;\n3;DB_SYSTEM;" + mssql + "\x1A\n", "ABC", Kind::kEntryLineTextEnded, 2},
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
        EXPECT_FALSE(PlanValueEdit(row.bytes, RecordSelector{}, row.value, kAnyName, &edit, &refusal));
        EXPECT_EQ(refusal.kind, row.kind);
        EXPECT_EQ(refusal.line, row.line);
    }
    // What the selection saw goes with its refusal: the field in another
    // letter case.
    ValueEdit edit;
    EditRefusal refusal;
    RecordSelector selector;
    selector.key = "db_system";
    EXPECT_FALSE(PlanValueEdit(good, selector, "ABC", kAnyName, &edit, &refusal));
    EXPECT_EQ(refusal.selection.keyInOtherCase, "DB_SYSTEM");
}

// On the launcher's record a name no program has is refused unless asked
// for; on any other record every value is a value.
TEST(PlanValueEdit, RefusesANameNoProgramHasOnTheLaunchersRecord) {
    const std::string file =
        ";D;\n3;DB_SYSTEM;" + EncipherHexValue("MSSQL") + "\n;E;\n4;OTHER;" + EncipherHexValue("X") + "\n";
    const struct {
        std::string value;
        NameProblem problem;
    } rows[] = {
        {"", NameProblem::kEmpty},
        {"A/B", NameProblem::kNamesNoFile},
        {"A\\B", NameProblem::kNamesNoFile},
        {"C:X", NameProblem::kNamesNoFile},
        {"A\tB", NameProblem::kNamesNoFile},
        {"SQL*SERVER", NameProblem::kNoWindowsName},
        {"A<B", NameProblem::kNoWindowsName},
        {"\"Q\"", NameProblem::kNoWindowsName},
        {"MSSQL ", NameProblem::kBlankAtEnd},
        {" ORACLE", NameProblem::kBlankAtStart},
        {" X ", NameProblem::kBlanksAtBothEnds},
    };
    RecordSelector other;
    other.key = "OTHER";
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.value));
        ValueEdit edit;
        EditRefusal refusal;
        // Refused where this system's launcher starts nothing, and for a
        // blank at either end on every system (cmd's `echo X |`); a name
        // only Windows cannot hold is a warning on POSIX.
        const bool refused = RefusesName(row.problem);
        EXPECT_EQ(refused, row.problem != NameProblem::kNoWindowsName ||
                               kPlatformConventions == CommandLineConventions::kWindows);
        EXPECT_EQ(PlanValueEdit(file, RecordSelector{}, row.value, {}, &edit, &refusal), !refused);
        if (refused) {
            EXPECT_EQ(refusal.kind, EditRefusalKind::kNoProgramName);
            EXPECT_EQ(refusal.name, row.problem);
            EXPECT_EQ(refusal.line, 2);
        }
        ASSERT_TRUE(PlanValueEdit(file, RecordSelector{}, row.value, kAnyName, &edit, &refusal));
        EXPECT_EQ(edit.nameProblem, row.problem);
        EXPECT_TRUE(PlanValueEdit(file, other, row.value, {}, &edit, &refusal));
        EXPECT_EQ(edit.nameProblem, NameProblem::kNone);
    }
    // "mssql" names a program, only not the one MSSQL maps to.
    ValueEdit edit;
    EditRefusal refusal;
    // A blank at the start or end of another record's value is told.
    const struct {
        std::string value;
        OuterBlanks blanks;
    } blanks[] = {{"X ", OuterBlanks::kAtEnd},
                  {" X", OuterBlanks::kAtStart},
                  {" ", OuterBlanks::kAtBothEnds},
                  {"A B", OuterBlanks::kNone}};
    for (const auto& row : blanks) {
        ASSERT_TRUE(PlanValueEdit(file, other, row.value, {}, &edit, &refusal));
        EXPECT_EQ(edit.outerBlanks, row.blanks) << testing::PrintToString(row.value);
    }
    ASSERT_TRUE(PlanValueEdit(file, RecordSelector{}, "MSSQL ", kAnyName, &edit, &refusal));
    EXPECT_EQ(edit.outerBlanks, OuterBlanks::kNone);  // told as the name's problem
    ASSERT_TRUE(PlanValueEdit(file, RecordSelector{}, "mssql", {}, &edit, &refusal));
    EXPECT_TRUE(edit.missesMappingByCase);
    ASSERT_TRUE(PlanValueEdit(file, RecordSelector{}, "MSSQL2", {}, &edit, &refusal));
    EXPECT_FALSE(edit.missesMappingByCase);
}

// A record whose lines pair otherwise than they look would take the value
// where the file does not show it: refused, with the line that shifts them.
TEST(PlanValueEdit, RefusesARecordWhoseLinesPairOtherwiseThanTheyLook) {
    const std::string mssql = EncipherHexValue("MSSQL");
    const struct {
        const char* name;
        std::string bytes;
        PairingShift::Kind kind;
        long line;
    } rows[] = {
        {"a blank first line", "\n;D;\n3;DB_SYSTEM;" + mssql + "\n", PairingShift::kBlankLine, 1},
        {"a blank line between records", ";G;\n1;L;" + mssql + "\n\n;D;\n3;DB_SYSTEM;" + mssql + "\n",
         PairingShift::kBlankLine, 3},
        {"a line of blanks in CR LF", ";G;\r\n1;L;" + mssql + "\r\n \t\r\n;D;\r\n3;DB_SYSTEM;" + mssql + "\r\n",
         PairingShift::kBlankLine, 3},

        {"a head line without its entry line", ";G;\n;D;\n3;DB_SYSTEM;" + mssql + "\n", PairingShift::kNone, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ValueEdit edit;
        EditRefusal refusal;
        EXPECT_FALSE(PlanValueEdit(row.bytes, RecordSelector{}, "ORACLE", {}, &edit, &refusal));
        EXPECT_EQ(refusal.kind, EditRefusalKind::kShiftedPairing);
        EXPECT_EQ(refusal.selection.shift.kind, row.kind);
        EXPECT_EQ(refusal.selection.shift.line, row.line);
    }
    // The rest of an over-long line counts as a line: the DB_SYSTEM entry
    // line is read as a head line.
    const std::string cut =
        ";G;" + std::string(300, 'x') + "\n1;L;" + mssql + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n;E;\n";
    RecordSelector section;
    section.section = "DB_SYSTEM";
    ValueEdit edit;
    EditRefusal refusal;
    EXPECT_FALSE(PlanValueEdit(cut, section, "ORACLE", {}, &edit, &refusal));
    EXPECT_EQ(refusal.kind, EditRefusalKind::kShiftedPairing);
    EXPECT_EQ(refusal.selection.shift.kind, PairingShift::kLongLine);
    EXPECT_EQ(refusal.selection.shift.line, 1);
    // Two blank lines shift the pairing back: the record reads as it looks.
    const std::string twice = ";G;\n1;L;" + mssql + "\n\n\n;D;\n3;DB_SYSTEM;" + mssql + "\n";
    RecordSelector key;
    key.key = "DB_SYSTEM";
    EXPECT_TRUE(PlanValueEdit(twice, key, "ORACLE", {}, &edit, &refusal));
}

// What the edit knows besides the bytes: a field the launcher reads only in
// part is written anew, and the record the launcher reads instead of one
// that looks meant to be its own.
TEST(PlanValueEdit, KnowsWhatSetReportsBesideTheBytes) {
    const std::string mssql = EncipherHexValue("MSSQL");
    // After the blocks: a blank, a tab, ";" and more, a CR before CR LF.
    for (const auto& [tail, lineEnd] : {std::pair{" ", "\n"}, std::pair{"\t", "\n"}, std::pair{";", "\n"},
                                        std::pair{";more", "\n"}, std::pair{"\r", "\r\n"}}) {
        SCOPED_TRACE(testing::PrintToString(tail));
        const std::string file = ";D;\n3;DB_SYSTEM;" + mssql + tail + lineEnd;
        ValueEdit edit;
        EditRefusal refusal;
        ASSERT_TRUE(PlanValueEdit(file, RecordSelector{}, "MSSQL", {}, &edit, &refusal));
        EXPECT_FALSE(edit.unchanged);
        EXPECT_EQ(NewBytes(file, edit), ";D;\n3;DB_SYSTEM;" + mssql + lineEnd);
        // Not part of the value: left out, and named in the report.
        EXPECT_EQ(edit.droppedTail, tail);
    }
    const std::string exact = ";D;\n3;DB_SYSTEM;" + mssql + "\n";
    ValueEdit edit;
    EditRefusal refusal;
    ASSERT_TRUE(PlanValueEdit(exact, RecordSelector{}, "MSSQL", {}, &edit, &refusal));
    EXPECT_TRUE(edit.unchanged);
    EXPECT_EQ(edit.droppedTail, "");
    ASSERT_TRUE(PlanValueEdit(exact, RecordSelector{}, "ORACLE", {}, &edit, &refusal));
    EXPECT_EQ(edit.droppedTail, "");
    // A field that is no encipherment followed by characters is the old
    // value whole, nothing dropped beside it.
    ASSERT_TRUE(PlanValueEdit(";D;\n3;DB_SYSTEM;MSSQL ;x\n", RecordSelector{}, "ORACLE", {}, &edit, &refusal));
    EXPECT_EQ(edit.droppedTail, "");
    // The old value's program, as the report tells it beside the new one's.
    ASSERT_TRUE(PlanValueEdit(";D;\n3;DB_SYSTEM;" + EncipherHexValue("A/B") + "\n", RecordSelector{}, "ORACLE", {},
                              &edit, &refusal));
    EXPECT_EQ(edit.oldNameProblem, NameProblem::kNamesNoFile);
    EXPECT_EQ(edit.nameProblem, NameProblem::kNone);
    EXPECT_EQ(edit.variantProgram, "VESTROPA_ORACLE.EXE");
    EXPECT_EQ(edit.variantProgramBefore, "VESTROPA_A/B.EXE");
    // MSSQL is mapped; on a record other than the launcher's no program is
    // named.
    ASSERT_TRUE(PlanValueEdit(exact, RecordSelector{}, "ORACLE", {}, &edit, &refusal));
    EXPECT_EQ(edit.variantProgramBefore, "VESTROPA_SQLSERVER.EXE");

    const std::string earlier = ";A;\n0;OTHER;" + mssql + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n";
    RecordSelector key;
    key.key = "DB_SYSTEM";
    ASSERT_TRUE(PlanValueEdit(earlier, key, "ORACLE", {}, &edit, &refusal));
    ASSERT_TRUE(edit.earlierLaunchersRecord);
    EXPECT_EQ(edit.earlierLaunchersRecord->headLine, 1);
    RecordSelector other;
    other.key = "OTHER";
    ASSERT_TRUE(
        PlanValueEdit(";A;\n1;OTHER;" + mssql + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n", other, "X", {}, &edit, &refusal));
    EXPECT_FALSE(edit.earlierLaunchersRecord);
    EXPECT_EQ(edit.variantProgram, "");
    EXPECT_EQ(edit.variantProgramBefore, "");

    // Control characters in a value, told unless the launcher's record
    // names no program for them (a warning of its own).
    const std::string two = ";A;\n1;OTHER;" + mssql + "\n;D;\n3;DB_SYSTEM;" + mssql + "\n";
    ASSERT_TRUE(PlanValueEdit(two, other, "tab\tx", {}, &edit, &refusal));
    EXPECT_TRUE(edit.controlCharacters);
    ASSERT_TRUE(PlanValueEdit(two, other, "del\x7F", {}, &edit, &refusal));
    EXPECT_TRUE(edit.controlCharacters);
    ASSERT_TRUE(PlanValueEdit(two, other, "plain", {}, &edit, &refusal));
    EXPECT_FALSE(edit.controlCharacters);
    ASSERT_TRUE(PlanValueEdit(two, RecordSelector{}, "tab\tx", kAnyName, &edit, &refusal));
    EXPECT_EQ(edit.nameProblem, NameProblem::kNamesNoFile);
    EXPECT_FALSE(edit.controlCharacters);
}

// A value refused as too long names the size that fits: that size is
// taken, one byte more is not, whatever the room before the value field.
TEST(PlanValueEdit, ATooLongValueIsRefusedWithTheSizeThatFits) {
    for (std::size_t digits = 1; digits <= 24; ++digits) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        const std::string bytes = ";D;\n" + std::string(digits, '1') + ";DB_SYSTEM;" + EncipherHexValue("X") + "\n";
        ValueEdit edit;
        EditRefusal refusal;
        ASSERT_FALSE(PlanValueEdit(bytes, RecordSelector{}, std::string(200, 'V'), kAnyName, &edit, &refusal));
        ASSERT_EQ(refusal.kind, EditRefusalKind::kValueTooLong);
        EXPECT_EQ(refusal.lineLength, digits + 11 + 400 + 1);
        const std::size_t fits = refusal.fits;
        EXPECT_TRUE(PlanValueEdit(bytes, RecordSelector{}, std::string(fits, 'V'), kAnyName, &edit, &refusal));
        EXPECT_FALSE(PlanValueEdit(bytes, RecordSelector{}, std::string(fits + 1, 'V'), kAnyName, &edit, &refusal));
        EXPECT_EQ(refusal.kind, EditRefusalKind::kValueTooLong);
    }
    // Beside a long key: 200 characters leave room for 12 blocks.
    const std::string longKey = ";D;\n0;" + std::string(200, 'K') + ";" + EncipherHexValue("X") + "\n";
    ValueEdit beside;
    EditRefusal besideRefusal;
    EXPECT_FALSE(PlanValueEdit(longKey, RecordSelector{}, std::string(97, 'V'), kAnyName, &beside, &besideRefusal));
    EXPECT_EQ(besideRefusal.fits, 96u);
    // A key that leaves less than one block's room: not even the empty
    // value fits.
    const std::string bytes = ";D;\n0;" + std::string(381, 'K') + ";\n";
    ValueEdit edit;
    EditRefusal refusal;
    EXPECT_FALSE(PlanValueEdit(bytes, RecordSelector{}, "", kAnyName, &edit, &refusal));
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
        if (!PlanValueEdit(bytes, LookupOf(request), value, kAnyName, &edit, &refusal)) {
            EXPECT_EQ(refusal.kind, EditRefusalKind::kNoRecord);
            continue;
        }
        ++edited;
        ExpectEdited(bytes, request, value);
    }
    EXPECT_GT(edited, 0);
}

}  // namespace
