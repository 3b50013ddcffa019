#pragma once

// What `--help`, `COMMAND --help` and `help COMMAND` print: a usage line and
// a paragraph per command, and the parts every command shares.

#include <string>
#include <string_view>

struct CommandHelp {
    const char* name;
    const char* usage;  // "show FILE [--json]", after the tool's name
    const char* text;   // what it does and its options, indented
};

// The command's help, or null for a name that is no command.
const CommandHelp* FindCommandHelp(std::string_view name);

// "show FILE [--json]"
const char* UsageOf(std::string_view name);

// "Usage: vestropa-config show FILE [--json]" and the command's text.
std::string CommandHelpText(const CommandHelp& help);

// The tool's help: every command, selecting a record, output, statuses.
std::string ToolHelpText();

// "--help" and "-h"; on Windows "/?" and "-?" as well.
bool IsHelpOption(std::string_view argument);
