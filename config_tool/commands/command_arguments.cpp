/*
 * Parses the arguments of one command against the command table. FindOption looks up each option
 * and TakesOption decides whether the command allows it. A flag is set through the member pointer
 * FlagOf gives, while a value is checked and stored by TakeValue. ParseCommandArguments then
 * checks the operand count and the required options, and reports a problem on output chosen to
 * match, in JSON if the arguments asked for it even past the problem. On success it applies
 * --code-page before the secret key patterns are turned into file bytes with it.
 */
#include "command_arguments.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "environment.h"
#include "file_text.h"
#include "given_text_output.h"
#include "note_output.h"
#include "output_text.h"
#include "platform_conventions.h"
#include "secret_keys.h"
#include "tool_status.h"
#include "usage_output.h"

namespace {

// True only when the whole text is a decimal int32, sign included; "4x", "+5" and "" fail.
bool ParseNumber(const std::string& text, std::int32_t* number) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, *number);
    return !text.empty() && problem == std::errc() && stop == end;
}

// "10", "0.5": whole milliseconds, at most 9999999.999 seconds.
bool ParseSeconds(const std::string& text, std::chrono::milliseconds* duration) {
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Takes at most 7 whole digits and 3 fraction digits. "5." and ".5" fail, and so do a sign or
    // a second point, because the fraction must be all digits.
    if (whole.empty() || whole.size() > 7 || fraction.size() > 3 || (point != std::string::npos && fraction.empty()) ||
        !digits(whole) || !digits(fraction)) {
        return false;
    }
    *duration = std::chrono::milliseconds(std::stoll(whole) * 1000 + std::stoll((fraction + "000").substr(0, 3)));
    return true;
}

// Always returns false, so callers can return it directly. The command is left null, and callers
// that need it set it themselves.
bool Fail(UsageProblemKind kind, const std::string& option, const std::string& value, UsageProblem* problem) {
    *problem = UsageProblem{kind, option, value, nullptr};
    return false;
}

// The flag an option without a value sets.
bool CommandArguments::*FlagOf(ToolOption option) {
    switch (option) {
        case ToolOption::kJson: return &CommandArguments::json;
        case ToolOption::kUtf8: return &CommandArguments::utf8;
        case ToolOption::kShowSecrets: return &CommandArguments::showSecrets;
        case ToolOption::kLookup: return &CommandArguments::lookup;
        case ToolOption::kDryRun: return &CommandArguments::dryRun;
        case ToolOption::kForce: return &CommandArguments::force;
        case ToolOption::kAllowNoProgram: return &CommandArguments::allowNoProgram;
        case ToolOption::kBreakHardLinks: return &CommandArguments::breakHardLinks;
        case ToolOption::kAllowUnsafePath: return &CommandArguments::allowUnsafePath;
        case ToolOption::kStdin: return &CommandArguments::standardInput;
        case ToolOption::kQuote: return &CommandArguments::quote;
        case ToolOption::kAllowEmpty: return &CommandArguments::allowEmpty;
        case ToolOption::kSection:
        case ToolOption::kKey:
        case ToolOption::kNumber:
        case ToolOption::kLine:
        case ToolOption::kWait:
        // Options with a value have no flag; ParseCommandLine calls FlagOf only for options whose
        // valueName is empty.
        case ToolOption::kCodePage: break;
    }
    return nullptr;
}

// Takes the value of an option that has one; each may be given once, or
// a second value would silently win over the first.
bool TakeValue(const OptionEntry& option, const std::string& value, CommandArguments* parsed, UsageProblem* problem) {
    const std::string name(option.name);
    switch (option.option) {
        case ToolOption::kSection:
            if (parsed->section) return Fail(UsageProblemKind::kGivenTwice, name, value, problem);
            parsed->section = value;
            return true;
        case ToolOption::kKey:
            if (parsed->key) return Fail(UsageProblemKind::kGivenTwice, name, value, problem);
            parsed->key = value;
            return true;
        case ToolOption::kNumber: {
            if (parsed->number) return Fail(UsageProblemKind::kGivenTwice, name, value, problem);
            std::int32_t number;
            if (!ParseNumber(value, &number)) return Fail(UsageProblemKind::kBadNumber, name, value, problem);
            parsed->number = number;
            return true;
        }
        case ToolOption::kLine: {
            if (parsed->line) return Fail(UsageProblemKind::kGivenTwice, name, value, problem);
            std::int32_t line;
            // --line must be at least 1, so "0" and "-3" fail as bad numbers.
            if (!ParseNumber(value, &line) || line < 1) return Fail(UsageProblemKind::kBadNumber, name, value, problem);
            parsed->line = line;
            return true;
        }
        case ToolOption::kWait: {
            if (parsed->wait) return Fail(UsageProblemKind::kGivenTwice, name, value, problem);
            std::chrono::milliseconds wait;
            if (!ParseSeconds(value, &wait)) return Fail(UsageProblemKind::kBadSeconds, name, value, problem);
            parsed->wait = wait;
            return true;
        }
        case ToolOption::kCodePage: {
            if (parsed->codePage) return Fail(UsageProblemKind::kGivenTwice, name, value, problem);
            std::int32_t codePage = 0;
            // A negative value fails before the cast to unsigned, which would turn -1 into a huge
            // number.
            if (!ParseNumber(value, &codePage) || codePage < 0 || !IsAnsiCodePage(static_cast<unsigned>(codePage))) {
                return Fail(UsageProblemKind::kBadCodePage, name, value, problem);
            }
            parsed->codePage = static_cast<unsigned>(codePage);
            return true;
        }
        // Options that take no value set no field here.
        default: return true;
    }
}

// The first option the command cannot do without that is missing.
const OptionEntry* MissingOption(const CommandEntry& command, const CommandArguments& parsed) {
    for (const OptionEntry& option : OptionTable()) {
        if (!RequiresOption(command, option)) continue;
        // Only --section, --key and --number are checked for presence.
        const bool given = (option.option == ToolOption::kSection && parsed.section) ||
                           (option.option == ToolOption::kKey && parsed.key) ||
                           (option.option == ToolOption::kNumber && parsed.number);
        if (!given) return &option;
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
            // A pattern the code page cannot hold is dropped and warned of; one with an unclosed
            // bracket is kept and warned of.
            if (!held || HasUnclosedBracket(pattern)) WriteSecretKeyPatternWarning(err, pattern, held);
        }
    }
    // Always called, so when the environment variable is unset the pattern list becomes empty.
    SetSecretKeyPatterns(std::move(patterns));
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& arguments, const CommandEntry& command, CommandArguments* parsed,
                      UsageProblem* problem) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            parsed->operands.push_back(argument);
            // For a command whose options come first, the first operand ends the options. With
            // "--json prog --force", if --json is the command's option, the operands are "prog"
            // and "--force".
            optionsEnded = optionsEnded || command.optionsFirst;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--key=K" splits at the first '=' into the name "--key" and the value "K"; without '=',
        // the whole argument is the name.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const OptionEntry* option = FindOption(name);
        const bool taken = option != nullptr && TakesOption(command, *option);
        // A word of one dash ("-user") ends the options of a command whose
        // options come first: it is the launcher's. One of two dashes may be
        // a mistyped option ("--jsno"), which would pass unseen as the
        // launcher's: wrong usage, and "--" passes such an argument.
        if (command.optionsFirst && !taken && argument.rfind("--", 0) != 0) {
            parsed->operands.push_back(argument);
            optionsEnded = true;
            continue;
        }
        // Of the problems raised in this loop, only this one carries the command.
        if (!taken) {
            Fail(UsageProblemKind::kUnknownOption, name, "", problem);
            problem->command = &command;
            return false;
        }
        if (option->valueName.empty()) {
            if (equals != std::string::npos) return Fail(UsageProblemKind::kTakesNoValue, name, "", problem);
            parsed->*FlagOf(option->option) = true;
            continue;
        }
        // A value given with '=' may be empty, as in "--key=". A value given as the next argument
        // is taken whatever it looks like.
        if (equals == std::string::npos && i + 1 == arguments.size()) {
            return Fail(UsageProblemKind::kNeedsValue, name, "", problem);
        }
        const std::string value = equals == std::string::npos ? arguments[++i] : argument.substr(equals + 1);
        if (!TakeValue(*option, value, parsed, problem)) return false;
    }
    return true;
}

// Rescans the raw arguments for --json alone. It stops at "--", and for an options-first command
// at the first word that is not a two-dash option. An option with a value skips the next argument,
// so "--key --json" does not count.
bool AsksForJson(const std::vector<std::string>& arguments, const CommandEntry& command) {
    const OptionEntry* json = FindOption("--json");
    // The option table must hold "--json", because its entry is dereferenced.
    if (!TakesOption(command, *json)) return false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") return false;
        if (argument == json->name) return true;
        const bool optionLike = argument.size() >= 2 && argument[0] == '-';
        if (command.optionsFirst && (!optionLike || argument.rfind("--", 0) != 0)) return false;
        // The next argument is this option's value, whatever it looks like.
        const OptionEntry* option = optionLike ? FindOption(argument) : nullptr;
        if (option != nullptr && !option->valueName.empty()) ++i;
    }
    return false;
}

bool ParseCommandArguments(const std::vector<std::string>& arguments, ToolCommand command, CommandArguments* parsed,
                           std::ostream& out, std::ostream& err, int* status) {
    const CommandEntry& entry = CommandEntryOf(command);
    UsageProblem problem;
    bool parsedWhole = ParseCommandLine(arguments, entry, parsed, &problem);
    // The operand count is checked only after a clean parse, and required options only after that,
    // so the first problem found is the one reported.
    if (parsedWhole &&
        (parsed->operands.size() < entry.fewestOperands || parsed->operands.size() > entry.mostOperands)) {
        problem.kind = UsageProblemKind::kOperandCount;
        problem.command = &entry;
        parsedWhole = false;
    }
    const OptionEntry* missing = parsedWhole ? MissingOption(entry, *parsed) : nullptr;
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
    // --json asks for UTF-8 output, just as --utf8 does.
    ChooseOutputText(parsed->utf8 || parsed->json, out, err);
    std::string reason;
    // A code page the platform cannot use fails without naming a file, before
    // TakeSecretKeyPatterns converts any pattern.
    if (parsed->codePage && !PlatformChooseFileCodePage(*parsed->codePage, &reason)) {
        *status = FailWithoutFile(*parsed, out, err, CodePageUnavailableFailure(*parsed->codePage, reason));
        return false;
    }
    TakeSecretKeyPatterns(err);
    return true;
}

// "--help" and "-h" are accepted everywhere; "/?" and "-?" are accepted only under Windows
// conventions.
bool IsHelpOption(std::string_view argument) {
    if (argument == "--help" || argument == "-h") return true;
    return kPlatformConventions == CommandLineConventions::kWindows && (argument == "/?" || argument == "-?");
}

void ChooseOutputText(bool utf8, std::ostream& out, std::ostream& err) {
    if (!utf8) return;
    AskForUtf8Output(out);
    AskForUtf8Output(err);
}

bool TextToFileBytes(const std::string& text, std::string* bytes) { return PlatformInternalToFileText(text, bytes); }
