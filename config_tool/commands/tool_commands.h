#pragma once

// vestropa-config's commands: the table of their entries, each with its
// handler (command_table.h describes an entry).

#include <span>
#include <string_view>

#include "config_tool/cli/command_table.h"

std::span<const CommandEntry> CommandTable();

const CommandEntry& CommandEntryOf(ToolCommand command);

// Null for a name that is no command.
const CommandEntry* FindCommand(std::string_view name);
