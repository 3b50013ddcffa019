#pragma once

#include <string>

#include "config_tool/cli/usage_problem.h"

// Wrong usage in words: "unknown option --color", "--number takes a decimal
// 32-bit integer, not \"1x\"", "usage: vestropa-config show FILE ...".
std::string UsageProblemText(const UsageProblem& problem);

// Its kind in JSON: "unknownOption", "operandCount", ...
const char* UsageProblemName(UsageProblemKind kind);
