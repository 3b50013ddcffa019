#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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

ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment,
                  bool withErrors) {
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
    const int status = WaitForExitStatus(child);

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

ProcessResult RunProcessWide(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    return RunProcess(program, arguments, workingDirectory, extraEnvironment);
}
