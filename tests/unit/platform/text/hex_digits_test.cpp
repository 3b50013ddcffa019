// Hexadecimal digits: the characters next to each range are none.

#include "platform/text/hex_digits.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDigits, TakesTheDigitsAndNothingBesideThem) {
    // `unchecked`: the launcher's arithmetic, which keeps what it gets.
    const struct {
        char c;
        int value;  // -1: no digit
        bool upper;
        unsigned unchecked;
    } rows[] = {
        {'0', 0, true, 0},          {'9', 9, true, 9},    {'A', 10, true, 10},   {'F', 15, true, 15},
        {'a', 10, false, 49},       {'f', 15, false, 54}, {'/', -1, false, ~0u}, {':', -1, false, 10},
        {'@', -1, false, 16},       {'G', -1, false, 23}, {'`', -1, false, 48},  {'g', -1, false, 55},
        {' ', -1, false, ~0u - 15},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(HexDigitValue(row.c), row.value) << row.c;
        EXPECT_EQ(IsHexDigit(row.c), row.value >= 0) << row.c;
        EXPECT_EQ(IsUpperHexDigit(row.c), row.upper) << row.c;
        EXPECT_EQ(UncheckedHexDigitValue(row.c), row.unchecked) << row.c;
    }
    for (int value = 0; value < 16; ++value) EXPECT_EQ(HexDigitValue(kHexDigits[value]), value);
}

}  // namespace
