/*
 * Checks that LocateChildProgram writes the current-directory prefix followed by the name into the
 * caller's buffer and returns true. It must return false for any name that holds a slash, a
 * backslash, a colon, a tab or a newline. A second test pins the size limit: a buffer that fits
 * prefix, name and terminator succeeds, and one byte less is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "launcher/child_program.h"
#include "platform/launcher/platform.h"

namespace {

TEST(LocateChildProgram, PinsTheNameToTheCurrentDirectoryOrRefusesIt) {
    // clang-format off
    const struct {
        std::string name;
        bool located;
    } rows[] = {
        {"VESTROPA_ABC.EXE", true},
        {"VESTROPA_.EXE", true},
        {"VESTROPA_MSSQL .EXE", true},
        {"VESTROPA_sub/X.EXE", false},
        {"VESTROPA_sub\\X.EXE", false},
        {"VESTROPA_C:X.EXE", false},
        {"VESTROPA_A\tB.EXE", false},
        {"VESTROPA_A\nB.EXE", false},
    };
    // clang-format on
    for (const auto& row : rows) {
        char path[kChildProgramPathSize];
        ASSERT_EQ(LocateChildProgram(row.name.c_str(), path, sizeof path), row.located) << row.name;
        if (row.located) {
            EXPECT_EQ(std::string(path), kPlatformCurrentDirectoryPrefix + row.name);
        }
    }
}

TEST(LocateChildProgram, RefusesAPathThatDoesNotFitItsBuffer) {
    const std::string name = "VESTROPA_" + std::string(30, 'A') + ".EXE";
    // The name is 9 + 30 + 4 = 43 bytes, so needed is the prefix length plus 43 plus one byte for
    // the terminating NUL.
    const std::size_t needed = std::string(kPlatformCurrentDirectoryPrefix).size() + name.size() + 1;
    char path[kChildProgramPathSize];
    EXPECT_TRUE(LocateChildProgram(name.c_str(), path, needed));
    EXPECT_FALSE(LocateChildProgram(name.c_str(), path, needed - 1));
}

}  // namespace
