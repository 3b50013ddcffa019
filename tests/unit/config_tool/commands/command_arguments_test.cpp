// The options of a command: where they may stand, how they take values,
// and what is wrong usage.

#include "command_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::initializer_list<std::string_view> kAll = {"--json",    "--lookup", "--dry-run", "--force",
                                                      "--section", "--key",    "--number"};

TEST(ParseCommandLine, TakesOptionsAnywhereAndTheirValuesEitherWay) {
    CommandArguments parsed;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(
        {"--json", "f", "--key", "K", "--section=S=T", "--number=-7", "--dry-run", "--", "--x", "-", "--force"}, kAll,
        &parsed, &error))
        << error;
    EXPECT_EQ(parsed.operands, (std::vector<std::string>{"f", "--x", "-", "--force"}));
    EXPECT_TRUE(parsed.json);
    EXPECT_TRUE(parsed.dryRun);
    EXPECT_FALSE(parsed.force);
    EXPECT_FALSE(parsed.lookup);
    EXPECT_EQ(parsed.key, "K");
    EXPECT_EQ(parsed.section, "S=T");
    EXPECT_EQ(parsed.number, -7);
    // Every command takes --utf8, named among its options or not.
    CommandArguments utf8;
    ASSERT_TRUE(ParseCommandLine({"x", "--utf8"}, {}, &utf8, &error)) << error;
    EXPECT_TRUE(utf8.utf8);
    EXPECT_FALSE(parsed.utf8);
    // An empty value is a value.
    CommandArguments empty;
    ASSERT_TRUE(ParseCommandLine({"--key="}, kAll, &empty, &error)) << error;
    EXPECT_EQ(empty.key, "");
}

TEST(ParseCommandLine, RefusesWhatIsNotAnOptionOfTheCommand) {
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } rows[] = {
        {{"--color"}, "unknown option --color"},
        {{"-x"}, "unknown option -x"},
        {{"--number"}, "option --number needs a value"},
        {{"--number", "1x"}, "--number takes a decimal 32-bit integer, not \"1x\""},
        {{"--number=2147483648"}, "--number takes a decimal 32-bit integer"},
        {{"--number=+1"}, "--number takes a decimal 32-bit integer"},
        {{"--number="}, "--number takes a decimal 32-bit integer"},
        {{"--json=yes"}, "option --json takes no value"},
        {{"--utf8=yes"}, "option --utf8 takes no value"},
    };
    for (const auto& row : rows) {
        CommandArguments parsed;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(row.arguments, kAll, &parsed, &error)) << testing::PrintToString(row.arguments);
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    }
    CommandArguments parsed;
    std::string error;
    EXPECT_FALSE(ParseCommandLine({"--force"}, {"--json"}, &parsed, &error));
    EXPECT_EQ(error, "unknown option --force");
}

}  // namespace
