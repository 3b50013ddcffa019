#pragma once

#include <ostream>
#include <string>

#include "config_tool/cli/command_arguments.h"
#include "config_tool/cli/usage_output.h"
#include "config_tool/output/messages.h"

// Exit statuses of vestropa-config. explain ends with the status the
// launcher would end with instead (0, 1 or 99), or kLaunchCannotBeTold.
inline constexpr int kToolDone = 0;
inline constexpr int kToolFailed = 1;  // a file that cannot be read, no matching record, a refused set
inline constexpr int kToolWrongUsage = 2;
// explain: the launcher's end depends on what it would read from a FIFO or
// a device, or on a variant program this user cannot read. None of the
// launcher's own statuses, so that a script never takes it for one.
inline constexpr int kLaunchCannotBeTold = 3;
// check alone tells a file it cannot read (3) from one the launcher cannot
// use (1).
inline constexpr int kCheckUnusable = 1;
inline constexpr int kCheckUnreadable = 3;

// "vestropa-config: FILE: reason" on standard error and, for --json, the
// failure as an object on standard output; returns `status`.
inline int FailWithFile(const CommandArguments& parsed, std::ostream& out, std::ostream& err, const std::string& file,
                        const Failure& failure, int status = kToolFailed) {
    WriteFileError(err, file, failure.text);
    if (parsed.json) WriteJsonFailure(out, file, failure, status);
    return status;
}

// The same for a failure of no file (standard input, the terminal):
// "vestropa-config: reason".
inline int FailWithoutFile(const CommandArguments& parsed, std::ostream& out, std::ostream& err,
                           const Failure& failure) {
    WriteError(err, failure.text);
    if (parsed.json) WriteJsonFailure(out, std::nullopt, failure, kToolFailed);
    return kToolFailed;
}

// Wrong usage before any command took its options: on standard error.
inline int FailWithUsage(std::ostream& err, const UsageProblem& problem) {
    WriteWrongUsage(err, UsageProblemText(problem));
    return kToolWrongUsage;
}

// A command's wrong usage: on standard error and, for --json, as a failure
// of no file on standard output.
inline int FailWithUsage(const CommandArguments& parsed, std::ostream& out, std::ostream& err,
                         const UsageProblem& problem) {
    const std::string text = UsageProblemText(problem);
    WriteWrongUsage(err, text);
    if (parsed.json) WriteJsonFailure(out, std::nullopt, {UsageProblemName(problem.kind), text}, kToolWrongUsage);
    return kToolWrongUsage;
}
