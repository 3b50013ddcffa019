// What the plans of a new record and of a removal decide beside the bytes:
// the variant program the launcher starts, and which record it reads once
// its own is gone.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "hex_value.h"
#include "record_add_plan.h"
#include "record_removal_plan.h"

namespace {

std::string Record(const std::string& section, const std::string& number, const std::string& key,
                   const std::string& value) {
    return ";" + section + ";\n" + number + ";" + key + ";" + EncipherHexValue(value) + "\n";
}

TEST(PlanRecordAdd, NamesTheVariantProgramOfTheLaunchersRecordOnly) {
    const struct {
        std::string file;
        NewRecord record;
        std::string value;
        std::string program;  // empty: the record is not the launcher's
    } rows[] = {
        {"", {"DATABASE", "DB_SYSTEM", 3}, "MSSQL", "VESTROPA_SQLSERVER.EXE"},
        {"", {"DATABASE", "DB_SYSTEM", 3}, "ORACLE", "VESTROPA_ORACLE.EXE"},
        {"", {"DATABASE", "DB_NAME", 4}, "ORACLE", ""},
        // An earlier record is the launcher's.
        {Record("A", "0", "OTHER", "X"), {"DATABASE", "DB_SYSTEM", 3}, "ORACLE", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.record.key + " " + row.value);
        std::string_view bytes = row.file;
        RecordAdd add;
        EditRefusal refusal;
        ASSERT_TRUE(PlanRecordAdd(RangesOf(&bytes), row.record, row.value, {}, &add, &refusal));
        EXPECT_EQ(add.record.launchersRecord, !row.program.empty());
        EXPECT_EQ(add.variantProgram, row.program);
    }
}

// A key that leaves no room for a value is the key's fault, not the value's.
TEST(PlanRecordAdd, TellsAKeyTooLongFromAValueTooLong) {
    const struct {
        std::size_t keyLength;
        std::size_t valueLength;
        EditRefusalKind kind;
        std::size_t fits;  // the longest key, or the longest value
    } rows[] = {
        {380, 0, EditRefusalKind::kKeyTooLong, 379},  // "3;" KEY ";" 16 hexadecimal characters and the line feed
        {379, 9, EditRefusalKind::kValueTooLong, 8},
        {100, 200, EditRefusalKind::kValueTooLong, 144},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keyLength);
        std::string_view bytes;
        RecordAdd add;
        EditRefusal refusal;
        const NewRecord record{"S", std::string(row.keyLength, 'K'), 3};
        ASSERT_FALSE(PlanRecordAdd(RangesOf(&bytes), record, std::string(row.valueLength, 'V'), {}, &add, &refusal));
        EXPECT_EQ(refusal.kind, row.kind);
        EXPECT_EQ(refusal.fits, row.fits);
    }
}

// The refusal names the record the launcher would read, its lines as the
// file holds them now; the plan, as they are once the record is gone.
TEST(PlanRecordRemoval, TellsWhatTheLauncherReadsWithoutItsRecord) {
    const std::string file = Record("DATABASE", "3", "DB_SYSTEM", "MSSQL") + Record("LATER", "0", "OTHER", "ORACLE");
    std::string_view bytes = file;
    RecordRemoval removal;
    EditRefusal refusal;
    ASSERT_FALSE(PlanRecordRemoval(RangesOf(&bytes), RecordSelector{}, {}, &removal, &refusal));
    EXPECT_EQ(refusal.kind, EditRefusalKind::kRemovesLaunchersRecord);
    ASSERT_TRUE(refusal.launchersRecordAfter);
    EXPECT_EQ(refusal.launchersRecordAfter->headLine, 3);
    EXPECT_EQ(refusal.variantProgramAfter, "VESTROPA_ORACLE.EXE");

    ASSERT_TRUE(PlanRecordRemoval(RangesOf(&bytes), RecordSelector{}, {true}, &removal, &refusal));
    ASSERT_TRUE(removal.launchersRecordAfter);
    EXPECT_EQ(removal.launchersRecordAfter->headLine, 1);
    EXPECT_EQ(removal.launchersValueAfter, "ORACLE");
    EXPECT_EQ(removal.variantProgramAfter, "VESTROPA_ORACLE.EXE");

    // The last record: the launcher finds none and looks for a program of
    // no name.
    const std::string last = Record("DATABASE", "3", "DB_SYSTEM", "MSSQL");
    bytes = last;
    ASSERT_FALSE(PlanRecordRemoval(RangesOf(&bytes), RecordSelector{}, {}, &removal, &refusal));
    EXPECT_FALSE(refusal.launchersRecordAfter);
    EXPECT_EQ(refusal.variantProgramAfter, "VESTROPA_.EXE");
}

}  // namespace
