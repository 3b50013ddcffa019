// The options of a command: where they may stand, how they take values,
// and what is wrong usage.

#include "config_tool/cli/command_arguments.h"
#include "config_tool/commands/tool_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The set command's table entry. Most tests here parse against it: every option they use, bar
// --force, which only appears after "--", parses for set.
const CommandEntry& kSet = CommandEntryOf(ToolCommand::kSet);

// Options may stand before, between or after operands. A value comes either as the next argument
// ("--key K") or after "=". Only the first "=" splits, so "--section=S=T" gives the section "S=T".
// "--" ends the options, so "--x", "-" and "--force" after it are operands, and force stays false.
TEST(ParseCommandLine, TakesOptionsAnywhereAndTheirValuesEitherWay) {
    CommandArguments parsed;
    UsageProblem problem;
    ASSERT_TRUE(ParseCommandLine(
        {"--json", "f", "--key", "K", "--section=S=T", "--number=-7", "--dry-run", "--", "--x", "-", "--force"}, kSet,
        &parsed, &problem));
    EXPECT_EQ(parsed.operands, (std::vector<std::string>{"f", "--x", "-", "--force"}));
    EXPECT_TRUE(parsed.json);
    EXPECT_TRUE(parsed.dryRun);
    EXPECT_FALSE(parsed.force);
    EXPECT_FALSE(parsed.lookup);
    EXPECT_EQ(parsed.key, "K");
    EXPECT_EQ(parsed.section, "S=T");
    // A value after "=" may begin with a dash, and "-7" reads as a negative number rather than an
    // option.
    EXPECT_EQ(parsed.number, -7);
    // Every command takes --utf8.
    for (const CommandEntry& command : CommandTable()) {
        CommandArguments utf8;
        ASSERT_TRUE(ParseCommandLine({"--utf8", "x"}, command, &utf8, &problem)) << command.name;
        EXPECT_TRUE(utf8.utf8);
    }
    // An empty value is a value.
    CommandArguments empty;
    // "--key=" sets the key to the empty string. "--number=" and "--wait=" are refused instead,
    // because their values must parse as numbers.
    ASSERT_TRUE(ParseCommandLine({"--key="}, kSet, &empty, &problem));
    EXPECT_EQ(empty.key, "");
}

// explain's operands are the launcher's arguments: its own options come
// first, and the first other argument of one dash (or none) ends them; an
// unknown one of two dashes there is a mistyped option, and "--" passes it.
TEST(ParseCommandLine, EndsTheOptionsOfExplainAtTheFirstOtherArgument) {
    const CommandEntry& explain = CommandEntryOf(ToolCommand::kExplain);
    // For explain, options end at the first argument that is not one of explain's options. In the
    // first row, "-user" ends them, so the trailing "--json" is an operand and json is true only
    // from the first one. In the second row, "-user" first lets "--jsno" through. With no
    // arguments there are no operands and no failure.
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> operands;
        bool json;
    } rows[] = {
        {{"--json", "-user", "x.ini", "--json"}, {"-user", "x.ini", "--json"}, true},
        {{"-user", "--jsno", "y"}, {"-user", "--jsno", "y"}, false},
        {{"--show-secrets", "--", "--json"}, {"--json"}, false},
        {{"--json", "--", "--jsno", "-user"}, {"--jsno", "-user"}, true},
        {{"-", "--x"}, {"-", "--x"}, false},
        {{}, {}, false},
    };
    for (const auto& row : rows) {
        CommandArguments parsed;
        UsageProblem problem;
        ASSERT_TRUE(ParseCommandLine(row.arguments, explain, &parsed, &problem));
        EXPECT_EQ(parsed.operands, row.operands) << testing::PrintToString(row.arguments);
        EXPECT_EQ(parsed.json, row.json);
    }
    // Before any one-dash argument, an unknown two-dash argument is refused rather than passed on.
    // "--key" counts as unknown because explain does not take it. "--json=1" is refused even with
    // an operand after it, and the problem names the option without its "=1".
    const struct {
        std::vector<std::string> arguments;
        UsageProblemKind kind;
        const char* option;
    } wrong[] = {
        {{"--jsno", "-user", "x", "y"}, UsageProblemKind::kUnknownOption, "--jsno"},
        {{"--json", "--key", "K"}, UsageProblemKind::kUnknownOption, "--key"},
        {{"--json=1", "a"}, UsageProblemKind::kTakesNoValue, "--json"},
    };
    for (const auto& row : wrong) {
        CommandArguments parsed;
        UsageProblem problem;
        // Each refusal returns false and fills both the problem's kind and the option it names.
        EXPECT_FALSE(ParseCommandLine(row.arguments, explain, &parsed, &problem));
        EXPECT_EQ(problem.kind, row.kind) << testing::PrintToString(row.arguments);
        EXPECT_EQ(problem.option, row.option);
    }
}

// Where wrong usage is a failure object too: --json among the command's
// options, wherever the parse stopped.
TEST(AsksForJson, FindsJsonWhereTheCommandTakesItsOptions) {
    // AsksForJson finds --json only where the command would read it as an option. It still counts
    // after an unknown "--bogus" or "--jsno". It does not count as the value of "--key", after
    // "--", for encipher, which has no such option, or after explain's "-user".
    const struct {
        ToolCommand command;
        std::vector<std::string> arguments;
        bool json;
    } rows[] = {
        {ToolCommand::kShow, {"f", "--bogus", "--json"}, true},
        {ToolCommand::kGet, {"f", "--key", "--json"}, false},  // the key's value
        {ToolCommand::kGet, {"f", "--key=K", "--json"}, true},
        {ToolCommand::kSet, {"f", "--", "--json"}, false},
        {ToolCommand::kEncipher, {"--json"}, false},  // no option of encipher's
        {ToolCommand::kExplain, {"--jsno", "--json", "a"}, true},
        {ToolCommand::kExplain, {"-user", "--json"}, false},  // the launcher's argument
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AsksForJson(row.arguments, CommandEntryOf(row.command)), row.json)
            << testing::PrintToString(row.arguments);
    }
}

// --wait takes decimal seconds with at most three fraction digits, kept as whole milliseconds:
// "1.25" gives 1250 ms and "0.001" gives 1 ms. The largest shown, "9999999.999", is 9999999999 ms.
// --break-hard-links after it shows the value took exactly one argument.
TEST(ParseCommandLine, TakesSecondsToWaitInWholeMilliseconds) {
    const struct {
        const char* text;
        long long milliseconds;
    } rows[] = {{"0", 0}, {"10", 10000}, {"0.5", 500}, {"1.25", 1250}, {"0.001", 1}, {"9999999.999", 9999999999}};
    for (const auto& row : rows) {
        CommandArguments parsed;
        UsageProblem problem;
        ASSERT_TRUE(ParseCommandLine({"--wait", row.text, "--break-hard-links"}, kSet, &parsed, &problem));
        EXPECT_EQ(parsed.wait, std::chrono::milliseconds(row.milliseconds)) << row.text;
        EXPECT_TRUE(parsed.breakHardLinks);
    }
}

TEST(ParseCommandLine, RefusesWhatIsNotAnOptionOfTheCommand) {
    // --number takes a signed decimal 32-bit integer, so 2147483648, one past the largest, is
    // refused, as are "+1" and the empty value. A second --key is refused in either form. --wait
    // refuses a sign, an empty value, a point with no digit on one side, four fraction digits, an
    // exponent, and 10000000, one above the largest whole part accepted above.
    const struct {
        std::vector<std::string> arguments;
        UsageProblemKind kind;
        std::string option;
    } rows[] = {
        {{"--color"}, UsageProblemKind::kUnknownOption, "--color"},
        {{"-x"}, UsageProblemKind::kUnknownOption, "-x"},
        {{"--number"}, UsageProblemKind::kNeedsValue, "--number"},
        {{"--number", "1x"}, UsageProblemKind::kBadNumber, "--number"},
        {{"--number=2147483648"}, UsageProblemKind::kBadNumber, "--number"},
        {{"--number=+1"}, UsageProblemKind::kBadNumber, "--number"},
        {{"--number="}, UsageProblemKind::kBadNumber, "--number"},
        {{"--key=a", "--key", "b"}, UsageProblemKind::kGivenTwice, "--key"},
        {{"--json=yes"}, UsageProblemKind::kTakesNoValue, "--json"},
        {{"--utf8=yes"}, UsageProblemKind::kTakesNoValue, "--utf8"},
        {{"--break-hard-links=1"}, UsageProblemKind::kTakesNoValue, "--break-hard-links"},
        {{"--wait"}, UsageProblemKind::kNeedsValue, "--wait"},
        {{"--wait", "-1"}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait="}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait=.5"}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait=1."}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait=0.0001"}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait=1e3"}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait=+1"}, UsageProblemKind::kBadSeconds, "--wait"},
        {{"--wait=10000000"}, UsageProblemKind::kBadSeconds, "--wait"},
    };
    for (const auto& row : rows) {
        CommandArguments parsed;
        UsageProblem problem;
        EXPECT_FALSE(ParseCommandLine(row.arguments, kSet, &parsed, &problem)) << testing::PrintToString(row.arguments);
        EXPECT_EQ(problem.kind, row.kind) << testing::PrintToString(row.arguments);
        EXPECT_EQ(problem.option, row.option);
    }
    // An option of another command.
    CommandArguments parsed;
    UsageProblem problem;
    EXPECT_FALSE(ParseCommandLine({"--force"}, CommandEntryOf(ToolCommand::kShow), &parsed, &problem));
    EXPECT_EQ(problem.kind, UsageProblemKind::kUnknownOption);
}

}  // namespace
