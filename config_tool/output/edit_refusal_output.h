#pragma once

// Why set, add or remove refused an edit, the file unchanged.

#include <string>

#include "config_tool/edit/config_edit.h"
#include "config_tool/model/value_edit_plan.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/tool_names.h"

// `command` is the command refused: set, add or remove.
std::string EditRefusalText(const EditRefusal& refusal, const RecordSelector& selector,
                            ToolCommand command = ToolCommand::kSet);

// The names of the kinds in JSON: "noRecord", "shiftedPairing", ...
const char* EditRefusalName(EditRefusalKind kind);

// The same with its kind.
Failure EditRefusalFailure(const EditRefusal& refusal, const RecordSelector& selector,
                           ToolCommand command = ToolCommand::kSet);
