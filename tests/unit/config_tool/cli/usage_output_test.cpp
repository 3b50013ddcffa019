// Wrong usage in words.

#include "config_tool/cli/usage_output.h"
#include "config_tool/commands/tool_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "config_tool/output/shell_quoting.h"

namespace {

// Each row's braces fill, in order, the kind, the option, the argument text and a command entry; a
// row gives only what its kind's text uses. The hint about "--" follows an unknown option only
// with explain's entry, not with show's or none. kOperandCount prints the entry's usage line.
TEST(UsageProblemText, WordsEveryProblem) {
    const struct {
        UsageProblem problem;
        std::string text;
    } rows[] = {
        {{UsageProblemKind::kNoCommand}, "no command given"},
        {{UsageProblemKind::kUnknownCommand, "", "lst"}, "unknown command \"lst\""},
        {{UsageProblemKind::kHelpUsage}, "usage: vestropa-config help [COMMAND]"},
        {{UsageProblemKind::kUnknownOption, "--color", "", nullptr}, "unknown option --color"},
        {{UsageProblemKind::kUnknownOption, "--color", "", &CommandEntryOf(ToolCommand::kShow)},
         "unknown option --color"},
        {{UsageProblemKind::kUnknownOption, "--jsno", "", &CommandEntryOf(ToolCommand::kExplain)},
         "unknown option --jsno (explain's own options come first; a launcher argument that begins with \"--\" goes "
         "after \"--\": vestropa-config explain -- --jsno ...)"},
        {{UsageProblemKind::kNeedsValue, "--wait", "", nullptr}, "option --wait needs a value"},
        {{UsageProblemKind::kTakesNoValue, "--json", "", nullptr}, "option --json takes no value"},
        {{UsageProblemKind::kGivenTwice, "--key", "b", nullptr}, "option --key given twice"},
        {{UsageProblemKind::kBadNumber, "--number", "1x", nullptr},
         "--number takes a decimal 32-bit integer, not \"1x\""},
        {{UsageProblemKind::kBadSeconds, "--wait", "-1", nullptr},
         "--wait takes seconds, a decimal number such as 10 or 0.5, not \"-1\""},
        {{UsageProblemKind::kOperandCount, "", "", &CommandEntryOf(ToolCommand::kDecipher)},
         "usage: vestropa-config decipher HEX [--quote] [--utf8]"},
        {{UsageProblemKind::kValueGivenTwice}, "VALUE given twice: as an argument and with --stdin"},
        {{UsageProblemKind::kNoValue}, "no VALUE given (--stdin reads it from standard input)"},
        {{UsageProblemKind::kNoTerminal},
         "no VALUE given, and standard input is no terminal to ask for it (--stdin reads it from standard input)"},
        {{UsageProblemKind::kNotInCodePage, "--key", "K"},
         "--key " + QuoteText("K") + " holds a character the file's code page lacks"},
    };
    // Every text must match exactly, not just begin alike.
    for (const auto& row : rows) EXPECT_EQ(UsageProblemText(row.problem), row.text);
}

// Each kind a name of its own for scripts.
TEST(UsageProblemText, NamesEveryProblemForScripts) {
    std::set<std::string> names;
    // Walks every kind from 0 through kNotInCodePage, so the kinds must be numbered from 0 with
    // kNotInCodePage last. The set reaches that count only if no two kinds share a name; one
    // shared name leaves it one short.
    for (int kind = 0; kind <= static_cast<int>(UsageProblemKind::kNotInCodePage); ++kind) {
        names.insert(UsageProblemName(static_cast<UsageProblemKind>(kind)));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(UsageProblemKind::kNotInCodePage) + 1);
    // Names for scripts are camelCase words, checked here on one kind.
    EXPECT_EQ(std::string(UsageProblemName(UsageProblemKind::kUnknownOption)), "unknownOption");
}

}  // namespace
