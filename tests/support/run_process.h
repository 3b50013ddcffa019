#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int status;          // the exit status, or -1 when the program did not run
    std::string output;  // everything it wrote to standard output, byte for byte
};

// Runs `program` with the argument list `arguments` (argument 0 included) in
// `workingDirectory`, with `extraEnvironment` ("NAME=value") added to this
// process's environment, and waits for it alone: standard output goes to a
// file, so a grandchild holding it open cannot keep the call waiting.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment = {});

// Runs `program` like RunProcess, every text (program, arguments, working
// directory, environment) given as the UTF-8 (WTF-8) of what the system is
// handed: on Windows through CreateProcessW, as Explorer, a shortcut or
// PowerShell start a program, so every character arrives, none through the
// ANSI code page; on POSIX the bytes as RunProcess hands them.
ProcessResult RunProcessWide(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory,
                             const std::vector<std::string>& extraEnvironment = {});

// Runs `program` like RunProcess, with its standard error going to the
// output too.
ProcessResult RunProcessWithErrors(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory);

// The status of a program that had not ended by its deadline: it was ended
// by force (POSIX: SIGKILL; Windows: TerminateProcess).
inline constexpr int kPastDeadline = -2;

// Runs `program` like RunProcessWithErrors, but for `seconds` at most, so
// that a program that hangs fails its test instead of stopping the run.
ProcessResult RunProcessWithin(int seconds, const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingDirectory);

// Runs `program` like RunProcessWithErrors with `input` on its standard
// input, a pipe that ends after it.
ProcessResult RunProcessWithInput(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory, const std::string& input);

#ifndef _WIN32
// Runs `program` on a terminal of its own (a pseudo-terminal) as a user at
// it would: each time what it wrote to the terminal so far ends in the next
// of `prompts`, calls `atPrompt` (when given) with the program's process ID
// and types the matching one of `answers` and a line end. The output is
// everything that appeared on the terminal: what the program wrote and
// what the terminal echoed.
ProcessResult RunProcessOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory, const std::vector<std::string>& prompts,
                                   const std::vector<std::string>& answers,
                                   const std::function<void(int process)>& atPrompt = {});

#endif

// Runs `program` like RunProcess with standard output a pipe whose reading
// end is already closed. The status is -1 when it did not exit normally
// (killed by a signal, for instance); the output is what it wrote to
// standard error.
ProcessResult RunProcessIntoClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& workingDirectory);

// What a program wrote to a reader that went away after one line.
struct OneLineRead {
    int status;          // as ProcessResult's
    std::string line;    // the first line of its standard output, line end included
    std::string errors;  // everything it wrote to standard error
};

// Runs `program` like RunProcess with standard output a pipe that this
// process reads one line of and then closes while the program goes on
// writing, as `| head -n 1` does.
OneLineRead RunProcessReadingOneLine(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory);
