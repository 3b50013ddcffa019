#pragma once

// What set, add and remove share around the edit of the file: the options,
// the edit's bytes as the model reads them, and the end of a command that
// changed the file.

#include <ostream>
#include <string>
#include <string_view>

#include "config_tool/cli/command_arguments.h"
#include "config_tool/edit/config_edit.h"
#include "config_tool/model/byte_sources.h"

// The edit's reading of the file, as the model reads bytes.
ByteRanges RangesOf(const ConfigFileReader& file);

// The edit options the arguments give; a wait for another's lock is told
// on `err` at once, for `command`.
ConfigEditOptions EditOptionsOf(const CommandArguments& parsed, const std::string& file, ToolCommand command,
                                std::ostream& err);

// After the report: the file is written by now, so a report that does not
// reach its reader must not leave the caller thinking nothing happened.
// `command` is the one that changed it. The status.
int FinishChange(const std::string& file, const ConfigEditResult& result, ToolCommand command, std::ostream& out,
                 std::ostream& err);
