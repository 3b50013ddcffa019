// The options of a command: where they may stand, how they take values,
// and what is wrong usage.

#include "command_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Here ParseCommandLine takes the accepted option names as a list instead of a command entry, and
// reports wrong usage as an error string. --utf8 is absent from this list.
const std::initializer_list<std::string_view> kAll = {
    "--json", "--lookup", "--dry-run", "--force", "--break-hard-links", "--section", "--key", "--number", "--wait"};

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
    // An empty list still accepts --utf8, even after an operand. The first parse, which had no
    // --utf8, leaves its utf8 false.
    ASSERT_TRUE(ParseCommandLine({"x", "--utf8"}, {}, &utf8, &error)) << error;
    EXPECT_TRUE(utf8.utf8);
    EXPECT_FALSE(parsed.utf8);
    // An empty value is a value.
    CommandArguments empty;
    // "--key=" gives an empty key, not a missing value.
    ASSERT_TRUE(ParseCommandLine({"--key="}, kAll, &empty, &error)) << error;
    EXPECT_EQ(empty.key, "");
}

// The same conversion as for a command entry: at most three fraction digits, stored as whole
// milliseconds, e.g. "0.5" gives 500.
TEST(ParseCommandLine, TakesSecondsToWaitInWholeMilliseconds) {
    const struct {
        const char* text;
        long long milliseconds;
    } rows[] = {{"0", 0}, {"10", 10000}, {"0.5", 500}, {"1.25", 1250}, {"0.001", 1}, {"9999999.999", 9999999999}};
    for (const auto& row : rows) {
        CommandArguments parsed;
        std::string error;
        ASSERT_TRUE(ParseCommandLine({"--wait", row.text, "--break-hard-links"}, kAll, &parsed, &error)) << error;
        EXPECT_EQ(parsed.wait, std::chrono::milliseconds(row.milliseconds)) << row.text;
        EXPECT_TRUE(parsed.breakHardLinks);
    }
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
        {{"--break-hard-links=1"}, "option --break-hard-links takes no value"},
        {{"--wait"}, "option --wait needs a value"},
        {{"--wait", "-1"}, "--wait takes seconds, a decimal number such as 10 or 0.5, not \"-1\""},
        {{"--wait="}, "--wait takes seconds"},
        {{"--wait=.5"}, "--wait takes seconds"},
        {{"--wait=1."}, "--wait takes seconds"},
        {{"--wait=0.0001"}, "--wait takes seconds"},
        {{"--wait=1e3"}, "--wait takes seconds"},
        {{"--wait=+1"}, "--wait takes seconds"},
        {{"--wait=10000000"}, "--wait takes seconds"},
    };
    for (const auto& row : rows) {
        CommandArguments parsed;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(row.arguments, kAll, &parsed, &error)) << testing::PrintToString(row.arguments);
        // rfind at position 0 finds the row's text only where the error begins with it.
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
    }
    CommandArguments parsed;
    std::string error;
    // With only "--json" accepted, --force is unknown, and the message is exact with nothing after
    // the option.
    EXPECT_FALSE(ParseCommandLine({"--force"}, {"--json"}, &parsed, &error));
    EXPECT_EQ(error, "unknown option --force");
}

}  // namespace
