/*
 * Table tests for three field helpers: FindNthChar gives the index of the nth ';' or, when there
 * are fewer, of the last one, and -1 when there is none; CopySubstring copies part of a string
 * into a bounded, zero-terminated buffer; ParseRecordNumber reads a signed decimal after leading
 * white space and keeps only its value modulo 2^32.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "config/record_fields.h"

namespace {

TEST(FindNthChar, FallsBackToTheLastOccurrenceFound) {
    struct Row {
        const char* text;
        int n;
        int index;
    };
    const Row rows[] = {
        {"a;b;c", 1, 1}, {"a;b;c", 2, 3}, {"a;b;c", 3, 3},  // fewer than n: the last one
        {"abc", 1, -1},  {"", 1, -1},     {";", 2, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FindNthChar(row.text, ';', row.n), row.index) << row.text << " n " << row.n;
    }
}

TEST(CopySubstring, LengthZeroMeansTheRestNegativeMeansEmpty) {
    struct Row {
        const char* text;
        int start;
        int length;
        std::size_t outSize;
        const char* copy;
    };
    // clang-format off
    const Row rows[] = {
        {"abcdef", 1, 3, 10, "bcd"},
        {"abcdef", 2, 0, 10, "cdef"},
        {"abcdef", 6, 0, 10, ""},
        {"abcdef", 1, -1, 10, ""},
        {"abcdef", 4, 9, 10, "ef"},   // stops at the end of the text
        {"abcdef", 9, 1, 10, ""},     // starts behind it
        {"abcdef", 0, 0, 4, "abc"},   // never more than the buffer holds
    };
    // clang-format on
    for (const auto& row : rows) {
        char out[10];
        // Filling with 'x' first makes a byte written beyond outSize visible; with outSize 4 the
        // copy "abc" and its terminator use out[0] to out[3], so out[4] must still be 'x'.
        std::memset(out, 'x', sizeof out);
        CopySubstring(row.text, row.start, row.length, out, row.outSize);
        EXPECT_STREQ(out, row.copy) << row.text << " from " << row.start << " length " << row.length;
        if (row.outSize < sizeof out) {
            EXPECT_EQ(out[row.outSize], 'x') << "wrote past outSize";
        }
    }
}

// A text with no digits after the optional sign, as "x5", "--5" or "- 5", gives 0; "-4294967295"
// is -(2^32 - 1), which is 1 modulo 2^32.
TEST(ParseRecordNumber, WrapsAroundIn32Bits) {
    struct Row {
        const char* text;
        std::int32_t number;
    };
    const Row rows[] = {
        {"5", 5},
        {" \t\n\v\f\r-12x", -12},
        {"+7", 7},
        {"4294967297", 1},          // 2^32 + 1
        {"2147483648", INT32_MIN},  // 2^31
        {"-2147483648", INT32_MIN},
        {"-4294967295", 1},
        {"99999999999999999999", 1661992959},  // modulo 2^32
        {"", 0},
        {"x5", 0},
        {"--5", 0},
        {"- 5", 0},
        {";K;V\n", 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseRecordNumber(row.text), row.number) << testing::PrintToString(std::string(row.text));
    }
}

}  // namespace
