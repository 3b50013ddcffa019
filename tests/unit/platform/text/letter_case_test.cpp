// The letter case of a to z alone: the neighbours of the letters, and the
// bytes of other scripts and code pages, stay as they are.

#include "platform/text/letter_case.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterCase, ChangesAToZAlone) {
    const struct {
        char c, upper, lower;
    } rows[] =
        {
            {'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'},          {'Z', 'Z', 'z'},
            {'@', '@', '@'}, {'[', '[', '['}, {'`', '`', '`'},          {'{', '{', '{'},
            {'5', '5', '5'}, {'_', '_', '_'}, {'\xE4', '\xE4', '\xE4'},  // a-umlaut in code page 1252
        };
    for (const auto& row : rows) {
        EXPECT_EQ(UpperCaseLetter(row.c), row.upper) << row.c;
        EXPECT_EQ(LowerCaseLetter(row.c), row.lower) << row.c;
    }
    EXPECT_TRUE(EqualIgnoringCase("kalverion.INI", "KALVERION.ini"));
    EXPECT_FALSE(EqualIgnoringCase("a@", "A`"));
    EXPECT_FALSE(EqualIgnoringCase("MSSQL", "MSSQL "));
}

}  // namespace
