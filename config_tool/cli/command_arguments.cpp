#include "config_tool/cli/command_arguments.h"

#include <algorithm>
#include <utility>

#include "config_tool/cli/tool_status.h"
#include "config_tool/cli/usage_output.h"
#include "config_tool/model/secret_keys.h"
#include "config_tool/output/given_text_output.h"
#include "config_tool/output/note_output.h"
#include "platform/console/environment.h"
#include "platform/console/file_text.h"
#include "platform/console/output_text.h"
#include "platform/console/platform_conventions.h"

namespace {

bool Fail(UsageProblemKind kind, const std::string& option, const std::string& value, UsageProblem* problem) {
    *problem = UsageProblem{kind, option, value, nullptr};
    return false;
}

// The first option the command cannot do without that is missing from
// those given (a bit for each entry of the option table).
const OptionEntry* MissingOption(const CommandEntry& command, std::uint64_t given) {
    const std::span<const OptionEntry> options = OptionTable();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (RequiresOption(command, options[i]) && (given & (std::uint64_t{1} << i)) == 0) return &options[i];
    }
    return nullptr;
}

// Administrators name their own secrets in VESTROPA_SECRET_KEYS, which
// joins the built-in rule; the patterns become the file's bytes, as keys
// are, in the code page the command chose. One that the file's code page
// cannot hold matches no key.
// A pattern that cannot mean what it looks like is warned of.
void TakeSecretKeyPatterns(std::ostream& err) {
    std::string list;
    std::vector<std::string> patterns;
    ForgetGivenNotes();
    if (PlatformEnvironmentText("VESTROPA_SECRET_KEYS", &list)) {
        for (const std::string& pattern : SecretKeyPatternsOf(list)) {
            std::string bytes;
            const bool held = TextToFileBytes(pattern, &bytes);
            if (held) patterns.push_back(bytes);
            if (!held || HasUnclosedBracket(pattern)) WriteSecretKeyPatternWarning(err, pattern, held);
        }
    }
    SetSecretKeyPatterns(std::move(patterns));
}

// ParseCommandLine, which also says which options were given: a bit for
// each entry of the option table.
bool ParseOptions(const std::vector<std::string>& arguments, const CommandEntry& command, CommandArguments* parsed,
                  UsageProblem* problem, std::uint64_t* given) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed->operands.push_back(argument);
            optionsEnded = optionsEnded || command.optionsFirst;
            continue;
        }
        if (argument == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionEntry* option = FindOption(name);
        const bool taken = option != nullptr && TakesOption(command, *option);
        // A word of one dash ("-user") ends the options of a command whose
        // options come first: it is the launcher's. One of two dashes may be
        // a mistyped option ("--jsno"), which would pass unseen as the
        // launcher's: wrong usage, and "--" passes such an argument.
        if (command.optionsFirst && !taken && argument.rfind(kEndOfOptions, 0) != 0) {
            parsed->operands.push_back(argument);
            optionsEnded = true;
            continue;
        }
        if (!taken) {
            Fail(UsageProblemKind::kUnknownOption, name, "", problem);
            problem->command = &command;
            return false;
        }
        *given |= std::uint64_t{1} << (option - OptionTable().data());
        if (option->valueName.empty()) {
            if (equals != std::string::npos) return Fail(UsageProblemKind::kTakesNoValue, name, "", problem);
            parsed->*(option->flag) = true;
            continue;
        }
        if (equals == std::string::npos && i + 1 == arguments.size()) {
            return Fail(UsageProblemKind::kNeedsValue, name, "", problem);
        }
        const std::string value = equals == std::string::npos ? arguments[++i] : argument.substr(equals + 1);
        UsageProblemKind kind{};
        if (!option->take(value, parsed, &kind)) return Fail(kind, name, value, problem);
    }
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, const CommandEntry& command, CommandArguments* parsed,
                      UsageProblem* problem) {
    std::uint64_t given = 0;
    return ParseOptions(arguments, command, parsed, problem, &given);
}

bool AsksForJson(const std::vector<std::string>& arguments, const CommandEntry& command) {
    const OptionEntry& json = OptionEntryOf(ToolOption::kJson);
    if (!TakesOption(command, json)) return false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == kEndOfOptions) return false;
        if (argument == json.name) return true;
        const bool optionLike = argument.size() >= 2 && argument[0] == '-';
        if (command.optionsFirst && (!optionLike || argument.rfind(kEndOfOptions, 0) != 0)) return false;
        // The next argument is this option's value, whatever it looks like.
        const OptionEntry* option = optionLike ? FindOption(argument) : nullptr;
        if (option != nullptr && !option->valueName.empty()) ++i;
    }
    return false;
}

bool ParseCommandArguments(const std::vector<std::string>& arguments, const CommandEntry& entry,
                           CommandArguments* parsed, std::ostream& out, std::ostream& err, int* status) {
    UsageProblem problem;
    std::uint64_t given = 0;
    bool parsedWhole = ParseOptions(arguments, entry, parsed, &problem, &given);
    if (parsedWhole &&
        (parsed->operands.size() < entry.fewestOperands || parsed->operands.size() > entry.mostOperands)) {
        problem.kind = UsageProblemKind::kOperandCount;
        problem.command = &entry;
        parsedWhole = false;
    }
    const OptionEntry* missing = parsedWhole ? MissingOption(entry, given) : nullptr;
    if (missing != nullptr) {
        problem.kind = UsageProblemKind::kMissingOption;
        problem.option = missing->name;
        problem.command = &entry;
        parsedWhole = false;
    }
    if (!parsedWhole) {
        // The parse stopped at the problem, perhaps before --json.
        parsed->json = AsksForJson(arguments, entry);
        ChooseOutputText(parsed->json, out, err);
        *status = FailWithUsage(*parsed, out, err, problem);
        return false;
    }
    ChooseOutputText(parsed->utf8 || parsed->json, out, err);
    std::string reason;
    if (parsed->codePage && !PlatformChooseFileCodePage(*parsed->codePage, &reason)) {
        *status = FailWithoutFile(*parsed, out, err, CodePageUnavailableFailure(*parsed->codePage, reason));
        return false;
    }
    TakeSecretKeyPatterns(err);
    return true;
}

bool IsHelpOption(std::string_view argument) {
    if (argument == OptionName(ToolOption::kHelp) || argument == "-h") return true;
    return kPlatformConventions == CommandLineConventions::kWindows && (argument == "/?" || argument == "-?");
}

void ChooseOutputText(bool utf8, std::ostream& out, std::ostream& err) {
    if (!utf8) return;
    AskForUtf8Output(out);
    AskForUtf8Output(err);
}

bool TextToFileBytes(const std::string& text, std::string* bytes) { return PlatformInternalToFileText(text, bytes); }
