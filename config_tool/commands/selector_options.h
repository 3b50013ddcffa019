#pragma once

// The options of get and set that select a record.

#include <ostream>

#include "config_tool/cli/command_arguments.h"
#include "config_tool/model/record_selection.h"

// The selector the options give, their texts as the file's bytes. On a
// text the file cannot hold, reports wrong usage on `err` (with --json on
// `out` too), leaves the status in `status` and returns false.
bool SelectorOf(const CommandArguments& arguments, RecordSelector* selector, std::ostream& out, std::ostream& err,
                int* status);
