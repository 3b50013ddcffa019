// Hexadecimal digits: the characters next to each range are none.

#include "hex_digits.h"

#include <gtest/gtest.h>

namespace {

TEST(HexDigits, TakesTheDigitsAndNothingBesideThem) {
    const struct {
        char c;
        int value;  // -1: no digit
        bool upper;
    } rows[] = {
        {'0', 0, true},   {'9', 9, true},   {'A', 10, true},  {'F', 15, true},  {'a', 10, false},
        {'f', 15, false}, {'/', -1, false}, {':', -1, false}, {'@', -1, false}, {'G', -1, false},
        {'`', -1, false}, {'g', -1, false}, {' ', -1, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(HexDigitValue(row.c), row.value) << row.c;
        EXPECT_EQ(IsHexDigit(row.c), row.value >= 0) << row.c;
        EXPECT_EQ(IsUpperHexDigit(row.c), row.upper) << row.c;
    }
    for (int value = 0; value < 16; ++value) EXPECT_EQ(HexDigitValue(kHexDigits[value]), value);
}

}  // namespace
