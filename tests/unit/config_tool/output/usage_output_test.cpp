// Wrong usage in words.

#include "usage_output.h"

#include <gtest/gtest.h>

namespace {

TEST(UsageProblemText, WordsEveryProblem) {
    // Each row pairs a problem, given as its kind, an option, a given text and a command entry,
    // with the exact sentence expected; only the operand-count row has an entry, and its sentence
    // is that command's usage line.
    const struct {
        UsageProblem problem;
        std::string text;
    } rows[] = {
        {{UsageProblemKind::kUnknownOption, "--color", "", nullptr}, "unknown option --color"},
        {{UsageProblemKind::kNeedsValue, "--wait", "", nullptr}, "option --wait needs a value"},
        {{UsageProblemKind::kTakesNoValue, "--json", "", nullptr}, "option --json takes no value"},
        {{UsageProblemKind::kGivenTwice, "--key", "b", nullptr}, "option --key given twice"},
        {{UsageProblemKind::kBadNumber, "--number", "1x", nullptr},
         "--number takes a decimal 32-bit integer, not \"1x\""},
        {{UsageProblemKind::kBadSeconds, "--wait", "-1", nullptr},
         "--wait takes seconds, a decimal number such as 10 or 0.5, not \"-1\""},
        {{UsageProblemKind::kOperandCount, "", "", &CommandEntryOf(ToolCommand::kDecipher)},
         "usage: vestropa-config decipher HEX [--utf8]"},
    };
    // EXPECT_EQ rather than ASSERT_EQ, so one wrong sentence still lets every later row be
    // checked.
    for (const auto& row : rows) EXPECT_EQ(UsageProblemText(row.problem), row.text);
}

}  // namespace
