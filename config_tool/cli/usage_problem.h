#pragma once

// Wrong usage of the tool or of a command, as the parser and the commands
// find it; usage_output.h words it.

#include <string>

#include "config_tool/cli/command_table.h"

enum class UsageProblemKind {
    kNoCommand,        // no arguments at all
    kUnknownCommand,   // `value` is no command
    kHelpUsage,        // help with more than one argument
    kHelpNoCommand,    // help `value`, which is no command
    kUnknownOption,    // `option` is none of the command's (`command`: explain, whose options come first)
    kNeedsValue,       // `option` ends the arguments without its value
    kTakesNoValue,     // `option`=... for an option without a value
    kGivenTwice,       // `option`, which takes a value, given again
    kBadNumber,        // --number `value`: no decimal 32-bit integer
    kBadSeconds,       // --wait `value`: no decimal number of seconds
    kOperandCount,     // too few or too many operands for `command`
    kMissingOption,    // `command` cannot do without `option`
    kBadCodePage,      // --code-page `value`: none of the Windows ANSI code pages (AnsiCodePages)
    kValueGivenTwice,  // VALUE as an operand and --stdin
    kNoValue,          // no VALUE, and no --stdin
    kNoTerminal,       // no VALUE, no --stdin, and standard input is no terminal to ask at
    kNotInCodePage,    // `option` (--section, --key) `value` holds a character the file's code page lacks
};

struct UsageProblem {
    UsageProblemKind kind = UsageProblemKind::kUnknownOption;
    std::string option = {};
    std::string value = {};
    const CommandEntry* command = nullptr;  // kOperandCount, kUnknownOption, kMissingOption
};
