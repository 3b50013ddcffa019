// What the plans of a new record and of a removal decide beside the bytes:
// the variant program the launcher starts, and which record it reads once
// its own is gone.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/hex_value.h"
#include "config_tool/model/record_add_plan.h"
#include "config_tool/model/record_removal_plan.h"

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
        EXPECT_EQ(add.record.isLaunchersRecord, !row.program.empty());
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

// The launcher's record comes out where the record the launcher reads
// next names a program; otherwise the refusal names that record, its lines
// as the file holds them now, and the plan names them as they are once the
// record is gone.
TEST(PlanRecordRemoval, JudgesByTheRecordTheLauncherReadsWithoutItsRecord) {
    const std::string mssql = Record("DATABASE", "3", "DB_SYSTEM", "MSSQL");
    const struct {
        const char* name;
        std::string file;
        bool allowNoProgram;
        bool removed;
        long headLineAfter;  // in the file as it is now; 0: no record
        std::string program;
        NameProblem problem;
    } rows[] = {
        {"a duplicate follows", mssql + Record("DATABASE", "3", "DB_SYSTEM", "ORACLE"), false, true, 3,
         "VESTROPA_ORACLE.EXE", NameProblem::kNone},
        {"a later record of number 0", mssql + Record("LATER", "0", "OTHER", "ORACLE"), false, true, 3,
         "VESTROPA_ORACLE.EXE", NameProblem::kNone},
        {"the next one names no file", mssql + Record("DATABASE", "3", "DB_SYSTEM", "A/B"), false, false, 3,
         "VESTROPA_A/B.EXE", NameProblem::kNamesNoFile},
        {"the last record", mssql, false, false, 0, "VESTROPA_.EXE", NameProblem::kEmpty},
        {"the last record, allowed", mssql, true, true, 0, "VESTROPA_.EXE", NameProblem::kNone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string_view bytes = row.file;
        RecordRemoval removal;
        EditRefusal refusal;
        ASSERT_EQ(PlanRecordRemoval(RangesOf(&bytes), RecordSelector{}, {row.allowNoProgram}, &removal, &refusal),
                  row.removed);
        EXPECT_EQ(removal.variantProgramAfter, row.program);
        if (row.removed) {
            ASSERT_EQ(removal.launchersRecordAfter.has_value(), row.headLineAfter != 0);
            if (row.headLineAfter != 0) {
                EXPECT_EQ(removal.launchersRecordAfter->headLine, row.headLineAfter - 2);
            }
            continue;
        }
        EXPECT_EQ(refusal.kind, EditRefusalKind::kRemovesLaunchersRecord);
        EXPECT_EQ(refusal.name, row.problem);
        EXPECT_EQ(refusal.variantProgramAfter, row.program);
        ASSERT_EQ(refusal.launchersRecordAfter.has_value(), row.headLineAfter != 0);
        if (row.headLineAfter != 0) {
            EXPECT_EQ(refusal.launchersRecordAfter->headLine, row.headLineAfter);
        }
    }
}

}  // namespace
