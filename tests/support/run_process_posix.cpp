/*
 * Implements the POSIX side of the process runners: each one forks, sets up the child's standard
 * streams with dup2, changes to the working directory and calls execv, while this process waits
 * for the exit status. Most variants share Run, which gathers output in a mkstemp file that is
 * read back after the child ends and then unlinked. Run can also feed a pipe that is filled in
 * advance as standard input, or poll waitpid against a deadline. The terminal variant drives a
 * pseudo-terminal and answers prompts as they appear. The two pipe variants give standard output a
 * pipe whose reader is closed at the start or after one line. In the child, a failed setup step
 * exits with 126 and a failed execv with 127.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/run_process.h"

namespace {

// Builds the null-terminated argv that execv needs from pointers into the caller's strings, so
// `arguments` must outlive the exec; {"prog", "-x"} gives three entries, the last nullptr.
std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Blocks until `child` ends. Returns its exit code only when it exited normally; a failed fork
// (child <= 0), a failed waitpid or death by a signal all give -1.
int WaitForExitStatus(pid_t child) {
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    return exited ? WEXITSTATUS(status) : -1;
}

// WaitForExitStatus for `seconds` at most (0: no limit); then the child is
// killed, and the status is kPastDeadline.
int WaitForExitStatus(pid_t child, int seconds) {
    // A limit of 0, or a fork that failed, falls back to the blocking wait.
    if (seconds == 0 || child <= 0) return WaitForExitStatus(child);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG returns 0 while the child still runs; polling every 5 ms means a 2-second limit
        // makes about 400 checks before the kill.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // waitpid after the kill reaps the child so it stays no zombie; its signal status is dropped
    // in favour of kPastDeadline.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return kPastDeadline;
}

// The shared body: withErrors sends standard error into the same file, a non-null `input` becomes
// standard input, and `seconds` bounds the wait.
ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment,
                  bool withErrors, const std::string* input = nullptr, int seconds = 0) {
    // mkstemp rewrites the XXXXXX in place, so the array must be writable; it then holds the real
    // path used to reopen and unlink the file.
    char outputPath[] = "/tmp/vestropa-output-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0) return {-1, ""};

    // The input waits in a pipe, ended after it (the tests' inputs are far
    // below a pipe's buffer).
    int inputEnds[2] = {-1, -1};
    if (input != nullptr) {
        if (pipe(inputEnds) != 0 ||
            write(inputEnds[1], input->data(), input->size()) != static_cast<ssize_t>(input->size())) {
            return {-1, ""};
        }
        // The writing end is closed before fork, so the child inherits none and its reads reach
        // end of file after the last input byte.
        close(inputEnds[1]);
    }
    // Built in the parent; the child's copy of this memory keeps argv.data() valid there up to
    // execv.
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = fork();
    if (child == 0) {
        // putenv keeps the pointer itself, which stays valid because the child's copy of
        // `extraEnvironment` lives until execv; execv passes environ on, so these variables reach
        // the program.
        for (const auto& variable : extraEnvironment) putenv(const_cast<char*>(variable.c_str()));
        // _exit skips the atexit handlers and stdio buffers that fork copied from the test
        // process.
        if (chdir(workingDirectory.c_str()) != 0 || dup2(output, STDOUT_FILENO) < 0) _exit(126);
        if (withErrors && dup2(output, STDERR_FILENO) < 0) _exit(126);
        if (input != nullptr && dup2(inputEnds[0], STDIN_FILENO) < 0) _exit(126);
        close(output);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // The parent's copy of the output descriptor is not needed, because the file is reopened by
    // path. Closing the input's reading end leaves the child as the only reader.
    close(output);
    if (input != nullptr) close(inputEnds[0]);
    const int status = WaitForExitStatus(child, seconds);

    // Read only after the wait, once the child has ended; binary mode keeps the bytes as they were
    // written.
    std::ifstream file(outputPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    unlink(outputPath);
    return {status, text.str()};
}

}  // namespace

// Standard error stays this process's own; only standard output is captured.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    return Run(program, arguments, workingDirectory, extraEnvironment, false);
}

ProcessResult RunProcessWithErrors(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory) {
    return Run(program, arguments, workingDirectory, {}, true);
}

ProcessResult RunProcessWithin(int seconds, const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingDirectory) {
    return Run(program, arguments, workingDirectory, {}, true, nullptr, seconds);
}

ProcessResult RunProcessWithInput(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory, const std::string& input) {
    return Run(program, arguments, workingDirectory, {}, true, &input);
}

// grantpt and unlockpt must succeed before the slave named by ptsname can be opened; O_NOCTTY
// keeps the master from becoming this process's controlling terminal.
ProcessResult RunProcessOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory, const std::vector<std::string>& prompts,
                                   const std::vector<std::string>& answers,
                                   const std::function<void(int process)>& atPrompt) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return {-1, ""};
    const std::string side = ptsname(terminal);
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = fork();
    if (child == 0) {
        // setsid leaves the child in a new session with no controlling terminal, so opening the
        // slave without O_NOCTTY makes that slave its controlling terminal.
        setsid();
        const int own = open(side.c_str(), O_RDWR);
        if (own < 0 || chdir(workingDirectory.c_str()) != 0) _exit(126);
        // One slave descriptor serves all three streams, so the program's writes and the
        // terminal's echo arrive interleaved on the master in the order shown.
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(own, stream);
        close(terminal);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // What the terminal shows, read until the program ends (the terminal
    // then reports an error instead of the end); a deadline keeps a program
    // that waits for ever from keeping the test waiting.
    std::string shown;
    std::size_t answered = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        // The 100 ms poll timeout keeps the prompt check and the deadline running even when
        // nothing new arrives.
        if (poll(&ready, 1, 100) > 0) {
            char buffer[1024];
            const ssize_t count = read(terminal, buffer, sizeof buffer);
            if (count <= 0) break;
            shown.append(buffer, static_cast<std::size_t>(count));
        }
        // Only the next unanswered prompt is checked, as a suffix of everything shown so far. For
        // example, with prompts {"Name: "} and shown "Hi\nName: ", the last 6 bytes match,
        // "answer\n" is typed and answered becomes 1. Prompts or answers beyond the shorter list
        // are never used.
        if (answered < answers.size() && answered < prompts.size() && shown.size() >= prompts[answered].size() &&
            shown.compare(shown.size() - prompts[answered].size(), std::string::npos, prompts[answered]) == 0) {
            // atPrompt runs before the answer is typed, while the program is still waiting at the
            // prompt.
            if (atPrompt) atPrompt(child);
            const std::string line = answers[answered++] + "\n";
            if (write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) break;
        }
        // After 20 seconds the child is killed; the wait below then reaps it and reports -1 for
        // the signal.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
    }
    close(terminal);
    return {WaitForExitStatus(child), shown};
}

// The reading end is closed before fork, so the child's standard output has no reader from the
// start, and its first write raises SIGPIPE or fails with EPIPE.
ProcessResult RunProcessIntoClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& workingDirectory) {
    char errorsPath[] = "/tmp/vestropa-errors-XXXXXX";
    const int errors = mkstemp(errorsPath);
    int pipeEnds[2];
    if (errors < 0 || pipe(pipeEnds) != 0) return {-1, ""};
    close(pipeEnds[0]);
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = fork();
    if (child == 0) {
        // The default action for SIGPIPE, whatever this test process has.
        signal(SIGPIPE, SIG_DFL);
        if (chdir(workingDirectory.c_str()) != 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0 ||
            dup2(errors, STDERR_FILENO) < 0) {
            _exit(126);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    close(errors);
    const int status = WaitForExitStatus(child);
    std::ifstream file(errorsPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    unlink(errorsPath);
    return {status, text.str()};
}

// Reading byte by byte stops right after the first '\n' and consumes nothing beyond it.
OneLineRead RunProcessReadingOneLine(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory) {
    char errorsPath[] = "/tmp/vestropa-errors-XXXXXX";
    const int errors = mkstemp(errorsPath);
    int pipeEnds[2];
    if (errors < 0 || pipe(pipeEnds) != 0) return {-1, "", ""};
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = fork();
    if (child == 0) {
        // The default action for SIGPIPE, as a shell leaves it.
        signal(SIGPIPE, SIG_DFL);
        // Without this close the child would hold a reader itself, so its writes after this
        // process closes its end would block once the pipe fills instead of raising SIGPIPE.
        close(pipeEnds[0]);
        if (chdir(workingDirectory.c_str()) != 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0 ||
            dup2(errors, STDERR_FILENO) < 0) {
            _exit(126);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    close(errors);
    std::string line;
    char c = 0;
    while (c != '\n' && read(pipeEnds[0], &c, 1) == 1) line += c;
    close(pipeEnds[0]);
    // The wait comes after the close, so a program that goes on writing ends through SIGPIPE or
    // EPIPE instead of blocking.
    const int status = WaitForExitStatus(child);
    std::ifstream file(errorsPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    unlink(errorsPath);
    return {status, line, text.str()};
}

// On POSIX the bytes go through unchanged, so this is plain RunProcess.
ProcessResult RunProcessWide(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    return RunProcess(program, arguments, workingDirectory, extraEnvironment);
}
