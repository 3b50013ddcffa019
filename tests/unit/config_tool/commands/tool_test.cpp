// vestropa-config as a whole: its commands, help and version, and wrong usage.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config_tool/cli/help_output.h"
#include "config_tool/commands/tool_commands.h"
#include "config_tool/model/secret_keys.h"
#include "platform/console/output_text.h"
#include "platform/console/platform_conventions.h"
#include "tests/unit/config_tool/commands/tool_fixture.h"

namespace {

using namespace tool_test;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Every list must be refused as wrong usage in the same shape: status 2, nothing on standard
// output, and on standard error a single line that starts with the program's name, followed by the
// hint.
TEST(ConfigTool, WrongUsageEndsWithStatusTwo) {
    // The lists cover a missing or unknown command, too few or too many operands, a stray option,
    // an option without its value, a bad number ("1x", or 4294967296, which is 2^32), a value
    // given to a flag, an option given twice, and help for an unknown command or for two commands.
    const std::vector<std::vector<std::string>> lists = {
        {},
        {"bogus"},
        {"show"},
        {"show", "a", "b"},
        {"show", "a", "--key", "K"},
        {"check", "a", "--lookup"},
        {"get", "f", "--number"},
        {"get", "f", "--number", "1x"},
        {"get", "f", "--number=4294967296"},
        {"get", "f", "--json=yes"},
        {"get", "f", "--dry-run"},
        {"set", "f"},
        {"set", "f", "--color", "x", "V"},
        {"encipher"},
        {"decipher", "a", "b"},
        {"get", "f", "--key", "A", "--key", "B"},
        {"set", "f", "--number=1", "--number", "2", "V"},
        {"help", "bogus"},
        {"help", "set", "get"},
        {"explain", "--jsno", "-user", "x", "y"},
    };
    // The hint is a command the system's shell takes: cmd has no '...'.
    const std::string hint = kPlatformConventions == CommandLineConventions::kWindows
                                 ? "\nTry: vestropa-config --help\n"
                                 : "\nTry 'vestropa-config --help'.\n";
    for (const auto& arguments : lists) {
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(arguments);
        // rfind(prefix, 0) == 0 is the starts-with test: it searches backwards from position 0
        // only.
        EXPECT_EQ(result.err.rfind("vestropa-config: ", 0), 0u) << result.err;
        // Everything from the first newline onwards must be the hint, so the message before it is
        // one line.
        EXPECT_EQ(result.err.substr(result.err.find('\n')), hint);
        EXPECT_EQ(result.out, "");
    }
    // The message for an unknown command quotes the word the way the platform quotes text, then
    // lists the commands, beginning with explain and show.
    EXPECT_EQ(
        RunTool({"help", "bogus"})
            .err.rfind("vestropa-config: no command " + QuoteText("bogus") + " (the commands: explain, show, ", 0),
        0u);
}

// With --json among its options, a command's wrong usage is a failure
// object on standard output as well, of no file, with its kind.
TEST(ConfigTool, WrongUsageUnderJsonIsAFailureObjectToo) {
    // The position of --json does not matter: it counts before or after the bad option, and even
    // after a misspelled option such as --jsno.
    const struct {
        std::vector<std::string> arguments;
        const char* kind;
    } rows[] = {
        {{"show", "f", "--bogus", "--json"}, "unknownOption"},
        {{"check", "--json"}, "operandCount"},
        {{"get", "f", "--json", "--number", "1x"}, "badNumber"},
        {{"get", "f", "--json", "--key"}, "optionNeedsValue"},
        {{"get", "j.ini", "--bogus", "--json"}, "unknownOption"},
        {{"set", "f", "--json"}, "noTerminal"},
        {{"set", "f", "V", "--stdin", "--json"}, "valueGivenTwice"},
        {{"explain", "--jsno", "--json", "-user", "x", "y"}, "unknownOption"},
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(row.arguments);
        // The object must open with the error kind and a null file, since the failure comes before
        // any file is read.
        EXPECT_EQ(result.out.rfind(R"({"error":{"kind":")" + std::string(row.kind) + R"(","file":null,)", 0), 0u)
            << result.out;
        // The exit status is also written inside the object, after the error member closes.
        EXPECT_NE(result.out.find(R"(},"status":2})"), std::string::npos) << result.out;
        // The standard error message is still written beside the JSON.
        EXPECT_EQ(result.err.rfind("vestropa-config: ", 0), 0u) << result.err;
    }
    // The same arguments but for --json write nothing there.
    EXPECT_EQ(RunTool({"show", "f", "--bogus"}).out, "");
}

// Help for one command, however it is asked for, on standard output.
TEST(ConfigTool, GivesEachCommandsHelp) {
    // Help wins over other problems on the line: an operand before -h, or an unknown option before
    // --help, still gives the command's usage with status 0.
    const struct {
        std::vector<std::string> arguments;
        const char* usage;
    } rows[] = {
        {{"set", "--help"}, "set FILE [--section S] [--key K]"},
        {{"get", "f", "-h"},
         "get FILE [--section S] [--key K] [--number N] [--line N]\n    [--lookup] [--json] [--utf8] [--code-page "
         "CP]\n"},
        {{"decipher", "--help"}, "decipher HEX [--quote] [--utf8]\n"},
        {{"explain", "--help"}, "explain [--show-secrets] [--json] [--utf8]\n    [--] ARG1"},
        {{"explain", "--json", "-h"}, "explain [--show-secrets] [--json] [--utf8]\n    [--] ARG1"},
        {{"help", "set"}, "set FILE [--section S] [--key K]"},
        {{"help", "help"}, "help [COMMAND]\n      Without COMMAND the tool's help"},
        {{"show", "--bogus", "--help"}, "show FILE [--show-secrets] [--json] [--utf8]\n    [--code-page CP]\n"},
        {{"add", "--help"}, "add FILE --section S --key K --number N [--dry-run]"},
    };
    for (const auto& row : rows) {
        const ToolResult result = RunTool(row.arguments);
        EXPECT_EQ(result.status, 0) << testing::PrintToString(row.arguments);
        // Only the start of the usage is compared, so longer usages are checked up to their first
        // wrapped line.
        EXPECT_EQ(result.out.rfind(std::string("Usage: vestropa-config ") + row.usage, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
    // After "--", or among the launcher's arguments, it is an argument.
    EXPECT_EQ(RunTool({"encipher", "--", "--help"}).out, EncipherHexValue("--help") + "\n");
    // Once explain has its first operand, everything after it belongs to the launcher, --help
    // included.
    EXPECT_EQ(RunTool({"explain", "1", "--help", "3"}).out.rfind("launcher arguments: ", 0), 0u);
    EXPECT_EQ(RunTool({"explain", "--", "--help"}).out.rfind("launcher arguments: ", 0), 0u);
}

// A stream buffer that notes whether it was asked for UTF-8, as Windows'
// pipes and files are by --utf8 and --json, and for stand-ins instead of
// refusals.
class Utf8Asked final : public std::stringbuf, public CodePageOutput {
public:
    // Records the request, so the test can tell whether a command switched this stream to UTF-8.
    void UseUtf8() override { asked = true; }
    void UseStandIn(StandIn standIn) override { standInAsked = standIn != nullptr; }
    // Never refuses, so no command fails because of the output's code page.
    std::optional<OutputRefusal> Refused() const override { return std::nullopt; }
    bool asked = false;
    bool standInAsked = false;
};

// The streams are handed to RunConfigTool directly, so the test can see which requests reach them.
TEST(ConfigTool, EveryCommandTakesUtf8AndJsonAsksForUtf8Output) {
    const struct {
        std::vector<std::string> arguments;
        bool asked;
    } rows[] = {
        {{"get", "missing.ini"}, false},
        {{"get", "missing.ini", "--utf8"}, true},
        {{"get", "--json", "missing.ini"}, true},
        {{"show", "missing.ini", "--utf8"}, true},
        {{"check", "--json", "missing.ini"}, true},
        {{"set", "--utf8", "missing.ini", "V"}, true},
        {{"set", "missing.ini", "--", "--utf8"}, false},  // a value
        {{"encipher", "--utf8", "x"}, true},
        {{"decipher", "00", "--utf8"}, true},
        {{"explain", "--utf8", "1", "2", "3"}, true},
        {{"explain", "--json", "1", "2", "3"}, true},
        {{"explain", "1", "--utf8", "3"}, false},  // the launcher's argument 2
    };
    for (const auto& row : rows) {
        Utf8Asked outText;
        Utf8Asked errorText;
        std::ostream out(&outText);
        std::ostream err(&errorText);
        const int status = RunConfigTool(row.arguments, out, err);
        // missing.ini does not exist, so the status may be nonzero; only 2 would mean the
        // arguments themselves were refused.
        EXPECT_NE(status, 2) << testing::PrintToString(row.arguments) << errorText.str();
        EXPECT_EQ(outText.asked, row.asked) << testing::PrintToString(row.arguments);
        // Both streams must get the same request, standard error included.
        EXPECT_EQ(errorText.asked, row.asked) << testing::PrintToString(row.arguments);
    }
}

// explain's report is for people: a character the output's code page lacks
// takes a stand-in there. A value other commands print is refused instead
// (a script would read a stand-in as the value), and JSON is UTF-8.
TEST(ConfigTool, OnlyExplainsReportTakesStandIns) {
    const struct {
        std::vector<std::string> arguments;
        bool standIn;
    } rows[] = {
        {{"explain", "1", "2", "3"}, true}, {{"explain", "--json", "1", "2", "3"}, false},
        {{"get", "missing.ini"}, false},    {{"show", "missing.ini"}, false},
        {{"decipher", "00"}, false},
    };
    for (const auto& row : rows) {
        Utf8Asked outText;
        std::ostringstream err;
        std::ostream out(&outText);
        RunConfigTool(row.arguments, out, err);
        EXPECT_EQ(outText.standInAsked, row.standIn) << testing::PrintToString(row.arguments);
    }
}

TEST(ConfigTool, TellsItsVersionAndHelp) {
    // VESTROPA_VERSION is joined to the literals around it at compile time, so it must be a string
    // literal.
    EXPECT_EQ(RunTool({"--version"}).out, "vestropa-config " VESTROPA_VERSION "\n");
    const ToolResult help = RunTool({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help must name every command, the less obvious options, the exit codes and an example.
    for (const char* part : {"explain", "show", "check", "get", "set", "add", "remove", "encipher", "decipher",
                             "--lookup", "--dry-run", "--force", "--allow-no-program", "--code-page", "all match",
                             "\\uDCxx", "3 the file cannot be read", "3;DB_SYSTEM;9436E252931294EB"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

// The help names every word of the secret rule, as the rule has them, and
// no line of it is wider than a terminal, on either system.
TEST(ConfigTool, HelpListsTheSecretRuleWithinTheWidth) {
    // Both conventions are built on any host, so each system's help is checked everywhere.
    for (const auto conventions : {CommandLineConventions::kPosix, CommandLineConventions::kWindows}) {
        const std::string help = ToolHelpText(CommandTable(), conventions);
        for (const std::string_view word : SecretKeyWords()) EXPECT_NE(help.find(word), std::string::npos) << word;
        for (const std::string_view word : ConnectionStringWords()) {
            EXPECT_NE(help.find(word), std::string::npos) << word;
        }
        std::istringstream lines(help);
        // size() counts bytes, so a line of multibyte characters is held to 79 bytes, not 79
        // characters.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
}

// The hidden --complete: what bash offers for a command line typed so far
// (the count of the word being typed, the program's name word 0).
TEST(ConfigTool, AnswersCompletionFromItsTable) {
    // The first argument is the index of the word being typed. The answer is "words" followed by
    // candidates, "files" to let the shell complete a path, or empty for nothing. For example,
    // {"3","add","f","--s"} offers the options that start with --s, and
    // {"5","set","f","--code-page","=","65"} shows bash passing "=" as its own word, so only the
    // value 65001 is offered.
    const struct {
        std::vector<std::string> arguments;
        std::string answer;
    } rows[] = {
        {{"1", "ch"}, "words\ncheck\n"},
        {{"2", "help", "d"}, "words\ndecipher\n"},
        {{"3", "add", "f", "--s"}, "words\n--section\n--stdin\n--show-secrets\n"},
        {{"3", "decipher", "AA", "-"}, "words\n--quote\n--utf8\n--help\n"},
        {{"3", "explain", "-u", "--"}, "words\n--show-secrets\n--json\n--utf8\n--help\n--\n"},
        {{"4", "get", "f", "--wait", ""}, ""},
        {{"4", "get", "f", "--key", ""}, ""},
        {{"3", "get", "f", "--code-page=125"},
         "words\n--code-page=1250\n--code-page=1251\n--code-page=1252\n"
         "--code-page=1253\n--code-page=1254\n--code-page=1255\n"
         "--code-page=1256\n--code-page=1257\n--code-page=1258\n"},
        {{"5", "set", "f", "--code-page", "=", "65"}, "words\n65001\n"},
        {{"2", "show", ""}, "files\n"},
        {{"3", "show", "f", ""}, ""},
        {{"4", "explain", "--", "a", ""}, "files\n"},
        {{"2", "encipher", ""}, ""},
        {{"2", "nosuch", ""}, ""},
    };
    for (const auto& row : rows) {
        // The rows leave out --complete; it is put in front of them here.
        std::vector<std::string> arguments{"--complete"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const ToolResult result = RunTool(arguments);
        EXPECT_EQ(result.status, 0) << testing::PrintToString(row.arguments);
        EXPECT_EQ(result.out, row.answer) << testing::PrintToString(row.arguments);
    }
    // Index "x" is not a number and no words follow it, so this is wrong usage.
    EXPECT_EQ(RunTool({"--complete", "x"}).status, 2);
}

#ifdef _WIN32
// "/?" and "-?" anywhere before "--", as Windows programs take them.
TEST(ConfigTool, TakesSlashQuestionMarkForHelpOnWindows) {
    // On its own, "/?" gives the tool's help.
    const ToolResult help = RunTool({"/?"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: vestropa-config"), std::string::npos);
    // After a command, "/?" or "-?" gives that command's usage, even after its operands.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"get", "/?"}, {"encipher", "-?"}, {"set", "f", "V", "/?"}, {"-?"}}) {
        const ToolResult command = RunTool(arguments);
        EXPECT_EQ(command.status, 0) << testing::PrintToString(arguments);
        EXPECT_EQ(command.out.rfind("Usage: vestropa-config", 0), 0u) << command.out;
    }
    // After "--", "/?" is a value.
    EXPECT_EQ(RunTool({"encipher", "--", "/?"}).out, EncipherHexValue("/?") + "\n");
}
#endif

}  // namespace
