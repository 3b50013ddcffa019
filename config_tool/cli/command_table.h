#pragma once

// vestropa-config's command line, each part declared once, as entries that
// bind: an option's entry says where its value goes (a flag, or a taker
// that parses the value into its field), which commands take it and which
// cannot do without it; a command's entry says its operands, whether it
// edits the file, and its handler, which gets the finished values. The
// parser takes what a command's entries allow, --help prints their usage
// and help lines, and --complete answers bash completion from them.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config_tool/output/tool_names.h"

enum class UsageProblemKind;

// The arguments of one command, after the command's name, parsed.
struct CommandArguments {
    std::vector<std::string> operands;  // in order
    bool json = false;
    bool utf8 = false;
    bool lookup = false;
    bool dryRun = false;
    bool force = false;
    bool breakHardLinks = false;
    bool allowUnsafePath = false;
    bool allowNoProgram = false;
    bool stdinValue = false;  // --stdin: the value comes from standard input
    bool allowEmpty = false;  // an empty line read or typed is an empty value
    bool showSecrets = false;
    bool quote = false;  // --quote: decipher quotes a value that would not show
    std::optional<std::string> section;
    std::optional<std::string> key;
    std::optional<std::int32_t> number;
    std::optional<std::int32_t> line;  // --line N
    std::optional<std::chrono::milliseconds> wait;
    std::optional<unsigned> codePage;  // --code-page: the file's texts are in this Windows code page
};

// Which operands are paths, for completion: the first (a command on a
// FILE), every one (explain's, the launcher's arguments), none.
enum class OperandPaths { kNone, kFirst, kEvery };

// A command: its own output on `out`, its errors on `err`; the exit status.
using CommandHandler = int (*)(const CommandArguments& parsed, std::ostream& out, std::ostream& err);

struct CommandEntry {
    ToolCommand command;
    std::string_view name;            // CommandName(command)
    std::string_view operandsBefore;  // in the usage line, before the options: "FILE"
    std::string_view operandsAfter;   // after them: "[--] [VALUE]"
    std::size_t fewestOperands, mostOperands;
    // Its options come first, and the first other argument ends them:
    // explain, whose operands are the launcher's arguments, which may look
    // like options themselves.
    bool optionsFirst;
    bool edits;                           // it changes the file: it takes the editing options, and says whether it did
    OperandPaths paths;                   // which operands are paths, for completion
    std::string_view description;         // a paragraph, indented by six blanks
    std::string_view windowsDescription;  // the Windows build's, where it names less; empty: the same
    CommandHandler handler;
};

// Parses an option's value into its field of `parsed`; false with the
// problem's kind (a value given twice, one that does not parse).
using OptionValueTaker = bool (*)(const std::string& value, CommandArguments* parsed, UsageProblemKind* problem);

struct OptionEntry {
    ToolOption option;
    std::string_view name;         // OptionName(option): "--key"
    std::string_view valueName;    // "K"; empty for an option without a value
    std::string_view help;         // one line
    std::string_view windowsHelp;  // the Windows build's, where it differs; empty: the same
    unsigned commands;             // a bit for each ToolCommand that takes it (CommandBit)
    bool editing;                  // every command that edits the file takes it too
    unsigned requiredBy;           // a bit for each ToolCommand that cannot do without it
    bool CommandArguments::*flag;  // an option without a value: the flag it sets
    OptionValueTaker take;         // an option with a value: where it goes
};

constexpr unsigned CommandBit(ToolCommand command) { return 1u << static_cast<unsigned>(command); }

std::span<const OptionEntry> OptionTable();

// Null for a name that is no option of the table.
const OptionEntry* FindOption(std::string_view name);
const OptionEntry& OptionEntryOf(ToolOption option);

bool TakesOption(const CommandEntry& command, const OptionEntry& option);

// An option the command cannot do without (add's --section, --key and
// --number): its usage line gives it without brackets.
bool RequiresOption(const CommandEntry& command, const OptionEntry& option);

// "get FILE [--section S] [--key K] [--number N] [--line N] [--lookup] ..."
std::string UsageLine(const CommandEntry& command);
