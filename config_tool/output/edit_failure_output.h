#pragma once

// Why an edit failed: the words for a step of an edit that the system
// refused, one sentence for each step, the same on both systems, with the
// system's own message in it ("cannot be opened: permission denied",
// "cannot write the replacement beside it: no space left on device"), and
// every other failure of set, add and remove but a refusal.

#include <string>

#include "config_tool/edit/config_edit.h"
#include "config_tool/output/messages.h"
#include "config_tool/output/tool_names.h"
#include "platform/files/system_failure.h"

// The failure as the rest of a sentence about the file. `command` (set,
// add, remove) is the one to run again where the advice names it.
std::string SystemFailureText(const SystemFailure& failure, ToolCommand command = ToolCommand::kSet);

// The system's own words for it, for JSON's systemMessage: its message, and
// the message of a later step that failed too ("x, then y"); empty where
// the system gave none.
std::string SystemFailureMessage(const SystemFailure& failure);

// For every failure but a refusal and a file that cannot be opened for
// reading (FileProblemText tells that), for `command`.
std::string EditFailureText(const ConfigEditResult& result, ToolCommand command = ToolCommand::kSet);

// The names of the kinds in JSON: "readOnly", "hardLinks", ...
const char* EditFailureName(EditFailure failure);

// The same with its kind, and the system's reason where it gave one.
Failure EditResultFailure(const ConfigEditResult& result, ToolCommand command = ToolCommand::kSet);
