#pragma once

// The words for a step of an edit that the system refused: one sentence
// for each step, the same on both systems, with the system's own message
// in it ("cannot be opened: permission denied", "cannot write the new file
// beside it: no space left on device").

#include <string>
#include <string_view>

#include "system_failure.h"

// The failure as the rest of a sentence about the file. `command` ("set",
// "add", "remove") is the one to run again where the advice names it.
std::string SystemFailureText(const SystemFailure& failure, std::string_view command = "set");

// The system's own words for it, for JSON's systemMessage: its message, and
// the message of a later step that failed too ("x, then y"); empty where
// the system gave none.
std::string SystemFailureMessage(const SystemFailure& failure);
