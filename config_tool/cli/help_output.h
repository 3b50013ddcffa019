#pragma once

// What `--help`, `COMMAND --help` and `help COMMAND` print: the usage line,
// paragraph and options of each command from the command table, and the
// parts every command shares.

#include <span>
#include <string>

#include "config_tool/cli/command_table.h"
#include "platform/console/platform_conventions.h"

// "Usage: vestropa-config show FILE [--show-secrets] [--json] [--utf8]",
// the command's paragraph and a line for each of its options. Each system's
// help names only what that system has, and its examples are its shell's.
std::string CommandHelpText(const CommandEntry& command, CommandLineConventions conventions = kPlatformConventions);

// The tool's help: every command, every option with the commands that take
// it, selecting a record, secrets, output, statuses.
std::string ToolHelpText(std::span<const CommandEntry> commands,
                         CommandLineConventions conventions = kPlatformConventions);

// help's own: "help help".
std::string HelpCommandHelpText();

// --version: "vestropa-config 4.3.9.0" and a line end.
std::string VersionText(const std::string& version);
