#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "run_process.h"

namespace {

std::vector<char*> ArgumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int WaitForExitStatus(pid_t child) {
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    return exited ? WEXITSTATUS(status) : -1;
}

// WaitForExitStatus for `seconds` at most (0: no limit); then the child is
// killed, and the status is kPastDeadline.
int WaitForExitStatus(pid_t child, int seconds) {
    if (seconds == 0 || child <= 0) return WaitForExitStatus(child);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (ended < 0) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return kPastDeadline;
}

ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment,
                  bool withErrors, int seconds = 0) {
    char outputPath[] = "/tmp/vestropa-output-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0) return {-1, ""};

    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& variable : extraEnvironment) putenv(const_cast<char*>(variable.c_str()));
        if (chdir(workingDirectory.c_str()) != 0 || dup2(output, STDOUT_FILENO) < 0) _exit(126);
        if (withErrors && dup2(output, STDERR_FILENO) < 0) _exit(126);
        close(output);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output);
    const int status = WaitForExitStatus(child, seconds);

    std::ifstream file(outputPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    unlink(outputPath);
    return {status, text.str()};
}

}  // namespace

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
    return Run(program, arguments, workingDirectory, {}, true, seconds);
}

int RunProcessIntoClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    close(pipeEnds[0]);
    std::vector<char*> argv = ArgumentVector(arguments);
    const pid_t child = fork();
    if (child == 0) {
        // The default action for SIGPIPE, whatever this test process has.
        signal(SIGPIPE, SIG_DFL);
        if (chdir(workingDirectory.c_str()) != 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    return WaitForExitStatus(child);
}

ProcessResult RunProcessWide(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    return RunProcess(program, arguments, workingDirectory, extraEnvironment);
}
