#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "run_process.h"

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    char outputPath[] = "/tmp/vestropa-output-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0) return {-1, ""};

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        for (const auto& variable : extraEnvironment) putenv(const_cast<char*>(variable.c_str()));
        if (chdir(workingDirectory.c_str()) != 0 || dup2(output, STDOUT_FILENO) < 0) _exit(126);
        close(output);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(output);
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);

    std::ifstream file(outputPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    unlink(outputPath);
    return {ran ? WEXITSTATUS(status) : -1, text.str()};
}
