#pragma once

// Wrong usage of a command, as the parser finds it; usage_output.h words
// it.

#include <string>

#include "command_table.h"

enum class UsageProblemKind {
    kUnknownOption,  // `option` is none of the command's
    kNeedsValue,     // `option` ends the arguments without its value
    kTakesNoValue,   // `option`=... for an option without a value
    kGivenTwice,     // `option`, which takes a value, given again
    kBadNumber,      // --number `value`: no decimal 32-bit integer
    kBadSeconds,     // --wait `value`: no decimal number of seconds
    kOperandCount,   // too few or too many operands for `command`
    kMissingOption,  // `command` cannot do without `option`
    kBadCodePage,    // --code-page `value`: none of the Windows ANSI code pages (AnsiCodePages)
};

struct UsageProblem {
    UsageProblemKind kind = UsageProblemKind::kUnknownOption;
    std::string option;
    std::string value;
    const CommandEntry* command = nullptr;  // kOperandCount, kMissingOption
};
