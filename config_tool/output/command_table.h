#pragma once

// vestropa-config's commands and options, each declared once: the parser
// takes what a command's entries allow, --help prints their usage and help
// lines from them, and the tests hold the bash completion and the manual
// page to them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

enum class ToolCommand { kExplain, kShow, kCheck, kGet, kSet, kEncipher, kDecipher, kAdd, kRemove };

enum class ToolOption {
    kJson,
    kUtf8,
    kShowSecrets,
    kSection,
    kKey,
    kNumber,
    kLookup,
    kDryRun,
    kForce,
    kAllowNoProgram,
    kBreakHardLinks,
    kAllowUnsafePath,
    kWait,
    kStdin,
    kAllowEmpty,
    kCodePage,
    kQuote,
    kLine,
};

struct CommandEntry {
    ToolCommand command;
    std::string_view name;
    std::string_view operandsBefore;  // in the usage line, before the options: "FILE"
    std::string_view operandsAfter;   // after them: "[--] [VALUE]"
    std::size_t fewestOperands, mostOperands;
    // Its options come first, and the first other argument ends them:
    // explain, whose operands are the launcher's arguments, which may look
    // like options themselves.
    bool optionsFirst;
    std::string_view description;  // a paragraph, indented by six blanks
};

struct OptionEntry {
    ToolOption option;
    std::string_view name;       // "--key"
    std::string_view valueName;  // "K"; empty for an option without a value
    std::string_view help;       // one line
    unsigned commands;           // a bit for each ToolCommand that takes it
};

std::span<const CommandEntry> CommandTable();
std::span<const OptionEntry> OptionTable();

const CommandEntry& CommandEntryOf(ToolCommand command);
// "set", "add", ...
std::string_view CommandName(ToolCommand command);

// Null for a name that is no command or option.
const CommandEntry* FindCommand(std::string_view name);
const OptionEntry* FindOption(std::string_view name);

bool TakesOption(const CommandEntry& command, const OptionEntry& option);

// An option the command cannot do without (add's --section, --key and
// --number): its usage line gives it without brackets.
bool RequiresOption(const CommandEntry& command, const OptionEntry& option);

// "get FILE [--section S] [--key K] [--number N] [--line N] [--lookup] ..."
std::string UsageLine(const CommandEntry& command);
