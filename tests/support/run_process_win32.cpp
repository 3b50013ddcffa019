#include <windows.h>

#include <cstring>

#include "run_process.h"
#include "windows_command_line.h"

namespace {

std::string VariableName(const std::string& variable) { return variable.substr(0, variable.find('=')); }

// The environment block CreateProcessA takes: "NAME=value" texts, each ended
// by a zero byte, then one more zero byte. Names ignore letter case.
std::string EnvironmentBlock(const std::vector<std::string>& extraEnvironment) {
    std::string block;
    char* current = GetEnvironmentStringsA();
    for (const char* entry = current; *entry != '\0'; entry += std::strlen(entry) + 1) {
        bool replaced = false;
        for (const auto& extra : extraEnvironment) {
            replaced = replaced || _stricmp(VariableName(entry).c_str(), VariableName(extra).c_str()) == 0;
        }
        if (!replaced) block.append(entry).push_back('\0');
    }
    FreeEnvironmentStringsA(current);
    for (const auto& extra : extraEnvironment) block.append(extra).push_back('\0');
    block.push_back('\0');
    return block;
}

// An inheritable temporary file, gone when the last handle to it closes.
HANDLE OpenOutputFile() {
    char directory[MAX_PATH + 1];
    char path[MAX_PATH + 1];
    if (GetTempPathA(sizeof directory, directory) == 0 || GetTempFileNameA(directory, "vst", 0, path) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment,
                  bool withErrors) {
    const HANDLE output = OpenOutputFile();
    if (output == INVALID_HANDLE_VALUE) return {-1, ""};

    // The same quoting as the launcher's, so the program receives exactly
    // `arguments`.
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    std::string commandLine(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\0');
    FormatWindowsCommandLine(argc, argv.data(), commandLine.data());
    std::string environment = EnvironmentBlock(extraEnvironment);

    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = withErrors ? output : GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                        workingDirectory.c_str(), &startup, &process)) {
        CloseHandle(output);
        return {-1, ""};
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool ran = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hProcess);

    // The program wrote through its copy of the handle, which shares the
    // file position with this one.
    std::string text;
    SetFilePointer(output, 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD count = 0;
    while (ReadFile(output, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
    CloseHandle(output);
    return {ran ? static_cast<int>(status) : -1, text};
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
