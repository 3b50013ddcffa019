#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "config_tool/cli/command_table.h"
#include "config_tool/cli/usage_problem.h"

// "--": every argument after it is an operand.
inline constexpr std::string_view kEndOfOptions = "--";

// Takes the options the command table gives `command`, as "--key K" or
// "--key=K" for one with a value, anywhere among the operands; "--" makes
// everything after it an operand. For a command whose options come first,
// the first argument that is none of them and does not begin with "--" (or
// "--" itself) ends them instead. False, with the problem in `problem`, on an
// option the command does not take, a missing value, a value given to an
// option without one, an option with a value given twice, a number that is
// not a decimal 32-bit integer, or seconds that are not a decimal number of
// up to 7 digits and 3 after the point.
bool ParseCommandLine(const std::vector<std::string>& arguments, const CommandEntry& command, CommandArguments* parsed,
                      UsageProblem* problem);

// Whether `arguments` hold --json where `command` takes its options (before
// "--", and not as another option's value): also where the parse stopped
// at wrong usage before it got there.
bool AsksForJson(const std::vector<std::string>& arguments, const CommandEntry& command);

// ParseCommandLine, then the count of operands and the options the command
// cannot do without. On wrong usage it reports it on `err` (and, where the
// arguments hold --json among the command's options, as a failure on `out`)
// and leaves the exit status in `status`. Given --utf8 or --json, asks `out`
// and `err` for UTF-8 (ChooseOutputText); given --code-page, takes that code
// page for the file's texts until RunConfigTool ends (a code page the system
// cannot convert fails, status 1).
bool ParseCommandArguments(const std::vector<std::string>& arguments, const CommandEntry& entry,
                           CommandArguments* parsed, std::ostream& out, std::ostream& err, int* status);

// "--help" and "-h"; on Windows "/?" and "-?" as well.
bool IsHelpOption(std::string_view argument);

// With `utf8` (--utf8, --json) the text to a pipe or a file is UTF-8 on
// Windows too, rather than the code page its reader expects (output_text.h).
void ChooseOutputText(bool utf8, std::ostream& out, std::ostream& err);

// The file's bytes for a text the user gave (a value, a section, a key).
// False when the file's code page has no character for one of its own.
bool TextToFileBytes(const std::string& text, std::string* bytes);
