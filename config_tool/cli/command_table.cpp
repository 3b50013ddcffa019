/*
 * Holds the command-line tool's option table and answers questions about it: which entry a name
 * denotes, which commands take or require an option, and how a command's usage line reads. Each
 * entry carries either a flag, a pointer to a bool member of CommandArguments, or a taker that
 * parses the value text into an optional member. An option applies to a command when its commands
 * mask holds the command's bit, or when the option is an editing one and the command edits. Table
 * order sets the order of the usage line and the bit each option gets in the parse's given mask.
 */
#include "config_tool/cli/command_table.h"

#include <algorithm>
#include <charconv>

#include "config_tool/cli/usage_problem.h"
#include "platform/console/file_text.h"

namespace {

// from_chars takes an optional minus but no plus sign or blanks, and the whole text must be
// consumed. So "12x" and "+5" fail, and "2147483648" fails as out of range.
bool ParseNumber(const std::string& text, std::int32_t* number) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, *number);
    return !text.empty() && problem == std::errc() && stop == end;
}

// Line numbers count from 1, so 0 and negative numbers are refused.
bool ParseLineNumber(const std::string& text, std::int32_t* line) { return ParseNumber(text, line) && *line >= 1; }

// "10", "0.5": whole milliseconds, at most 9999999.999 seconds.
bool ParseSeconds(const std::string& text, std::chrono::milliseconds* duration) {
    // For example, "2.5" splits into whole "2" and fraction "5". The fraction is padded to "500",
    // giving 2 * 1000 + 500 = 2500 ms, and "0.125" gives 125 ms.
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // "3." is refused for its empty fraction, ".5" for its empty whole part, and "1.2345" for a
    // fourth decimal. Seven whole digits keep the stoll arithmetic far from overflow.
    if (whole.empty() || whole.size() > 7 || fraction.size() > 3 || (point != std::string::npos && fraction.empty()) ||
        !digits(whole) || !digits(fraction)) {
        return false;
    }
    *duration = std::chrono::milliseconds(std::stoll(whole) * 1000 + std::stoll((fraction + "000").substr(0, 3)));
    return true;
}

// Negative numbers are refused before the cast to unsigned; IsAnsiCodePage then decides which
// numbers name a usable code page.
bool ParseCodePage(const std::string& text, unsigned* codePage) {
    std::int32_t number = 0;
    if (!ParseNumber(text, &number) || number < 0 || !IsAnsiCodePage(static_cast<unsigned>(number))) return false;
    *codePage = static_cast<unsigned>(number);
    return true;
}

// Any text is accepted, the empty one included.
bool ParseText(const std::string& text, std::string* value) {
    *value = text;
    return true;
}

// Takes an option's value into `field` with `parse`; each may be given
// once, or a second value would silently win over the first.
template <auto Field, auto Parse, UsageProblemKind Unparsed = UsageProblemKind::kGivenTwice>
bool TakeInto(const std::string& value, CommandArguments* parsed, UsageProblemKind* problem) {
    // The member is optional-like: it is tested for a value and is given its value_type. Because
    // ParseText never refuses, text options fail only as given twice, and the Unparsed kind
    // matters for the parsing options alone.
    auto& slot = parsed->*Field;
    if (slot) {
        *problem = UsageProblemKind::kGivenTwice;
        return false;
    }
    // Parsing into a temporary keeps the slot empty when the value is refused.
    typename std::remove_reference_t<decltype(slot)>::value_type taken{};
    if (!Parse(value, &taken)) {
        *problem = Unparsed;
        return false;
    }
    slot = std::move(taken);
    return true;
}

// A flag has an empty value name, which is how ParseOptions tells it from a valued option, and it
// has no taker and is required by no command.
constexpr OptionEntry Flag(ToolOption option, bool CommandArguments::*flag, unsigned commands, bool editing,
                           std::string_view help) {
    return {option, OptionName(option), "", help, "", commands, editing, 0, flag, nullptr};
}

// requiredBy names the commands whose parse fails with a missing option when this option is not
// given.
constexpr OptionEntry Valued(ToolOption option, std::string_view valueName, OptionValueTaker take, unsigned commands,
                             bool editing, std::string_view help, unsigned requiredBy = 0) {
    return {option, OptionName(option), valueName, help, "", commands, editing, requiredBy, nullptr, take};
}

// The same entry with the Windows build's help line.
constexpr OptionEntry OnWindows(OptionEntry entry, std::string_view windowsHelp) {
    entry.windowsHelp = windowsHelp;
    return entry;
}

// Sets one bit for each command below kToolCommandCount; with 8 commands it is 255.
constexpr unsigned kEveryCommand = (1u << kToolCommandCount) - 1;
constexpr unsigned kSelecting =
    CommandBit(ToolCommand::kGet) | CommandBit(ToolCommand::kSet) | CommandBit(ToolCommand::kRemove);
// The fields of a new record, which add takes too, and cannot do without.
constexpr unsigned kNaming = kSelecting | CommandBit(ToolCommand::kAdd);
constexpr unsigned kAdding = CommandBit(ToolCommand::kAdd);
// The commands that take a value: as an operand, from standard input, or
// asked for at the terminal.
constexpr unsigned kTakingValue =
    CommandBit(ToolCommand::kSet) | CommandBit(ToolCommand::kAdd) | CommandBit(ToolCommand::kEncipher);
// An editing option with the kNone mask reaches only the commands that edit, through the editing
// rule of TakesOption.
constexpr unsigned kNone = 0;
constexpr bool kEditing = true;
constexpr bool kNotEditing = false;

using enum ToolOption;
using A = CommandArguments;

// Section, key and number are taken by the selecting commands and by add, but only add requires
// them. An editing entry such as --json reaches the commands in its mask and every editing command
// as well.
constexpr OptionEntry kOptions[] = {
    Valued(kSection, "S", TakeInto<&A::section, ParseText>, kNaming, kNotEditing,
           "select the record whose section is S (add: the new record's)", kAdding),
    Valued(kKey, "K", TakeInto<&A::key, ParseText>, kNaming, kNotEditing,
           "select the record whose key is K (add: the new record's)", kAdding),
    Valued(kNumber, "N", TakeInto<&A::number, ParseNumber, UsageProblemKind::kBadNumber>, kNaming, kNotEditing,
           "select the record whose number is N (add: the new record's)", kAdding),
    Valued(kLine, "N", TakeInto<&A::line, ParseLineNumber, UsageProblemKind::kBadNumber>, kSelecting, kNotEditing,
           "select the record whose head line is line N, as show prints it (one of records of the same section and "
           "key)"),
    Flag(kLookup, &A::lookup, kSelecting, kNotEditing, "take the product's lookup: any one given field matches"),
    Flag(kDryRun, &A::dryRun, kNone, kEditing, "take every step but the last: write nothing"),
    Flag(kForce, &A::force, kNone, kEditing, "write a read-only file"),
    Flag(kAllowNoProgram, &A::allowNoProgram, kNone, kEditing,
         "let the launcher's record name no program (remove: remove it all the same)"),
    Flag(kBreakHardLinks, &A::breakHardLinks, kNone, kEditing, "replace a file of several names under this one"),
    OnWindows(
        Flag(kAllowUnsafePath, &A::allowUnsafePath, kNone, kEditing, "edit through a path others control (POSIX)"),
        "changes nothing on Windows"),
    Valued(kWait, "SECONDS", TakeInto<&A::wait, ParseSeconds, UsageProblemKind::kBadSeconds>, kNone, kEditing,
           "how long to wait for another editor (default 10, 0 not at all)"),
    Flag(kStdin, &A::stdinValue, kTakingValue, kNotEditing, "read the value from standard input (one line)"),
    Flag(kAllowEmpty, &A::allowEmpty, kTakingValue, kNotEditing,
         "take an empty line on standard input or an empty answer at the prompt as an empty value"),
    Flag(kShowSecrets, &A::showSecrets,
         CommandBit(ToolCommand::kExplain) | CommandBit(ToolCommand::kShow) | CommandBit(ToolCommand::kCheck), kEditing,
         "show secrets' values instead of ********"),
    Flag(kJson, &A::json,
         CommandBit(ToolCommand::kExplain) | CommandBit(ToolCommand::kShow) | CommandBit(ToolCommand::kCheck) |
             CommandBit(ToolCommand::kGet),
         kEditing, "print one JSON object instead of text"),
    Flag(kQuote, &A::quote, CommandBit(ToolCommand::kDecipher), kNotEditing,
         "print the value shell-quoted where it holds bytes that would not show"),
    Flag(kUtf8, &A::utf8, kEveryCommand, kNotEditing, "on Windows, write text to pipes and files as UTF-8"),
    Valued(kCodePage, "CP", TakeInto<&A::codePage, ParseCodePage, UsageProblemKind::kBadCodePage>,
           CommandBit(ToolCommand::kShow) | CommandBit(ToolCommand::kGet), kEditing,
           "the file's texts are in Windows code page CP (1252, 932, ...): given ones stored in it, stored ones "
           "shown from it"),
};

}  // namespace

std::span<const OptionEntry> OptionTable() { return kOptions; }

// The match is exact on the whole name as written in the table, so no abbreviation is recognised;
// an unknown name gives nullptr.
const OptionEntry* FindOption(std::string_view name) {
    const auto* found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [&](const OptionEntry& entry) { return entry.name == name; });
    return found == std::end(kOptions) ? nullptr : found;
}

const OptionEntry& OptionEntryOf(ToolOption option) {
    return *std::find_if(std::begin(kOptions), std::end(kOptions),
                         [&](const OptionEntry& entry) { return entry.option == option; });
}

// For example, an entry with editing set and an empty mask is taken by a command exactly when that
// command edits.
bool TakesOption(const CommandEntry& command, const OptionEntry& option) {
    return (option.commands & CommandBit(command.command)) != 0 || (option.editing && command.edits);
}

// Only the requiredBy mask counts here: the editing rule never makes an option required.
bool RequiresOption(const CommandEntry& command, const OptionEntry& option) {
    return (option.requiredBy & CommandBit(command.command)) != 0;
}

// Builds the command name, then the operands before, then each option the command takes, then the
// operands after. A required option reads " NAME V" and an optional one " [NAME V]". A flag's
// empty value name adds nothing, giving " [NAME]".
std::string UsageLine(const CommandEntry& command) {
    std::string line(command.name);
    const auto append = [&line](std::string_view before, std::string_view part) {
        if (!part.empty()) line.append(before).append(part);
    };
    append(" ", command.operandsBefore);
    for (const OptionEntry& option : kOptions) {
        if (!TakesOption(command, option)) continue;
        const bool required = RequiresOption(command, option);
        append(required ? " " : " [", option.name);
        append(" ", option.valueName);
        if (!required) line.append("]");
    }
    append(" ", command.operandsAfter);
    return line;
}
