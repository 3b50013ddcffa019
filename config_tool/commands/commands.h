#pragma once

#include <ostream>

#include "config_tool/cli/command_table.h"

// The commands of vestropa-config, each given its arguments parsed (the
// handlers of the command table); each returns the exit status.
int RunExplainCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunShowCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunCheckCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunGetCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunSetCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunAddCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunRemoveCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunEncipherCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
int RunDecipherCommand(const CommandArguments& parsed, std::ostream& out, std::ostream& err);
