// The names an edit gives its replacements: what a later set may take for
// one that a killed set left, once no writer holds it.

#include <gtest/gtest.h>

#include "platform/files/replacement_file.h"

namespace {

TEST(IsReplacementName, TakesTheNamesOfTheFilesReplacementsOnly) {
    const struct {
        const char* name;
        bool taken;
    } rows[] = {
        {"kalverion.ini.vestropa-config-0.tmp", true},
        {"kalverion.ini.vestropa-config-999999.tmp", true},
        {"kalverion.ini.vestropa-config-1234567.tmp", false},  // more digits than a replacement's
        {"kalverion.ini.vestropa-config-.tmp", false},
        {"kalverion.ini.vestropa-config-12a.tmp", false},
        {"kalverion.ini.vestropa-config--1.tmp", false},
        {"kalverion.ini.vestropa-config-12.tmp.bak", false},
        {"other.ini.vestropa-config-12.tmp", false},
        {"KALVERION.INI.vestropa-config-12.tmp", false},
        {"kalverion.ini", false},
        // The replacement of a file whose name is itself like one.
        {"kalverion.ini.vestropa-config-1.tmp.vestropa-config-2.tmp", false},
    };
    for (const auto& row : rows) EXPECT_EQ(IsReplacementName("kalverion.ini", row.name), row.taken) << row.name;
}

}  // namespace
