#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/launcher/windows_command_line.h"
#include "platform/text/wide_text_win32.h"
#include "tests/support/run_process.h"

namespace {

// The environment block CreateProcessA or CreateProcessW takes: "NAME=value"
// texts, each ended by a zero unit, then one more zero unit. Names ignore
// letter case (as far as ASCII goes, enough for the tests' names).
template <typename Char>
std::basic_string<Char> EnvironmentBlock(const Char* current, const std::vector<std::basic_string<Char>>& extra) {
    const auto nameOf = [](const std::basic_string<Char>& variable) {
        std::basic_string<Char> name = variable.substr(0, variable.find(Char('=')));
        for (Char& c : name) {
            if (c >= Char('a') && c <= Char('z')) c = static_cast<Char>(c - 0x20);
        }
        return name;
    };
    std::basic_string<Char> block;
    for (const Char* entry = current; *entry != Char(0);) {
        const std::basic_string<Char> variable(entry);
        entry += variable.size() + 1;
        bool replaced = false;
        for (const auto& added : extra) replaced = replaced || nameOf(variable) == nameOf(added);
        if (!replaced) block.append(variable).push_back(Char(0));
    }
    for (const auto& added : extra) block.append(added).push_back(Char(0));
    block.push_back(Char(0));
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

// The command line that hands `arguments` over: the same quoting as the
// launcher's, so the program receives exactly `arguments`.
std::string CommandLine(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    std::string commandLine(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\0');
    FormatWindowsCommandLine(argc, argv.data(), commandLine.data());
    return commandLine;
}

// Waits for the started process, for `seconds` at most (0: no limit), and
// collects what it wrote to `output`.
ProcessResult Collect(const PROCESS_INFORMATION& process, HANDLE output, int seconds = 0) {
    CloseHandle(process.hThread);
    const DWORD limit = seconds == 0 ? INFINITE : static_cast<DWORD>(seconds) * 1000;
    const bool pastDeadline = WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT;
    if (pastDeadline) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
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
    if (pastDeadline) return {kPastDeadline, text};
    return {ran ? static_cast<int>(status) : -1, text};
}

template <typename StartupInfo>
StartupInfo StartupWithOutput(HANDLE output, bool withErrors = false) {
    StartupInfo startup;
    std::memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = withErrors ? output : GetStdHandle(STD_ERROR_HANDLE);
    return startup;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide;
    WidenText(text.c_str(), &wide);
    return wide;
}

// The ANSI caller: every text through the ANSI code page, as older callers
// start the launcher.
ProcessResult RunAnsi(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment,
                      bool withErrors, int seconds = 0) {
    const HANDLE output = OpenOutputFile();
    if (output == INVALID_HANDLE_VALUE) return {-1, ""};
    std::string commandLine = CommandLine(arguments);
    char* current = GetEnvironmentStringsA();
    std::string environment = EnvironmentBlock<char>(current, extraEnvironment);
    FreeEnvironmentStringsA(current);
    auto startup = StartupWithOutput<STARTUPINFOA>(output, withErrors);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, environment.data(),
                        workingDirectory.c_str(), &startup, &process)) {
        CloseHandle(output);
        return {-1, ""};
    }
    return Collect(process, output, seconds);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    return RunAnsi(program, arguments, workingDirectory, extraEnvironment, false);
}

ProcessResult RunProcessWithErrors(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory) {
    return RunAnsi(program, arguments, workingDirectory, {}, true);
}

ProcessResult RunProcessWithin(int seconds, const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingDirectory) {
    return RunAnsi(program, arguments, workingDirectory, {}, true, seconds);
}

ProcessResult RunProcessWithInput(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory, const std::string& input) {
    const HANDLE output = OpenOutputFile();
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE reading = INVALID_HANDLE_VALUE;
    HANDLE writing = INVALID_HANDLE_VALUE;
    if (output == INVALID_HANDLE_VALUE || CreatePipe(&reading, &writing, &inheritable, 0) == 0) return {-1, ""};
    // Only the reading end goes to the program: the input ends when this
    // process closes the writing one. The tests' inputs fit the pipe.
    SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
    DWORD written = 0;
    WriteFile(writing, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
    CloseHandle(writing);
    std::string commandLine = CommandLine(arguments);
    auto startup = StartupWithOutput<STARTUPINFOA>(output, true);
    startup.hStdInput = reading;
    PROCESS_INFORMATION process;
    const bool started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        workingDirectory.c_str(), &startup, &process) != 0;
    CloseHandle(reading);
    if (!started) {
        CloseHandle(output);
        return {-1, ""};
    }
    return Collect(process, output);
}

namespace {

// Starts `program` with standard output the writing end of a new pipe and
// standard error `errors`. The pipe's reading end (not inherited) goes to
// `reading`; without `reading` it is closed before the start, so the
// program's first write finds no reader. False when it did not start.
bool StartIntoPipe(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingDirectory, HANDLE errors, PROCESS_INFORMATION* process, HANDLE* reading) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE readingEnd = INVALID_HANDLE_VALUE;
    HANDLE writingEnd = INVALID_HANDLE_VALUE;
    if (CreatePipe(&readingEnd, &writingEnd, &inheritable, 0) == 0) return false;
    SetHandleInformation(readingEnd, HANDLE_FLAG_INHERIT, 0);
    if (reading == nullptr) CloseHandle(readingEnd);
    std::string commandLine = CommandLine(arguments);
    auto startup = StartupWithOutput<STARTUPINFOA>(writingEnd);
    startup.hStdError = errors;
    const bool started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        workingDirectory.c_str(), &startup, process) != 0;
    // The program's copy is the only writing end left: the pipe ends when
    // the program does.
    CloseHandle(writingEnd);
    if (reading != nullptr) {
        if (started) {
            *reading = readingEnd;
        } else {
            CloseHandle(readingEnd);
        }
    }
    return started;
}

}  // namespace

ProcessResult RunProcessIntoClosedPipe(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& workingDirectory) {
    const HANDLE errors = OpenOutputFile();
    PROCESS_INFORMATION process;
    if (errors == INVALID_HANDLE_VALUE) return {-1, ""};
    if (!StartIntoPipe(program, arguments, workingDirectory, errors, &process, nullptr)) {
        CloseHandle(errors);
        return {-1, ""};
    }
    return Collect(process, errors);
}

OneLineRead RunProcessReadingOneLine(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory) {
    const HANDLE errors = OpenOutputFile();
    PROCESS_INFORMATION process;
    HANDLE reading = INVALID_HANDLE_VALUE;
    if (errors == INVALID_HANDLE_VALUE) return {-1, "", ""};
    if (!StartIntoPipe(program, arguments, workingDirectory, errors, &process, &reading)) {
        CloseHandle(errors);
        return {-1, "", ""};
    }
    std::string line;
    char c = 0;
    DWORD count = 0;
    while (c != '\n' && ReadFile(reading, &c, 1, &count, nullptr) && count == 1) line += c;
    CloseHandle(reading);
    const ProcessResult result = Collect(process, errors);
    return {result.status, line, result.output};
}

// The wide caller: every text in UTF-16, as Explorer, a shortcut, PowerShell
// or any program of today starts the launcher.
ProcessResult RunProcessWide(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& workingDirectory, const std::vector<std::string>& extraEnvironment) {
    const HANDLE output = OpenOutputFile();
    if (output == INVALID_HANDLE_VALUE) return {-1, ""};
    std::wstring commandLine = Wide(CommandLine(arguments));
    std::vector<std::wstring> extra;
    for (const auto& variable : extraEnvironment) extra.push_back(Wide(variable));
    wchar_t* current = GetEnvironmentStringsW();
    std::wstring environment = EnvironmentBlock<wchar_t>(current, extra);
    FreeEnvironmentStringsW(current);
    auto startup = StartupWithOutput<STARTUPINFOW>(output);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), Wide(workingDirectory).c_str(), &startup, &process)) {
        CloseHandle(output);
        return {-1, ""};
    }
    return Collect(process, output);
}
