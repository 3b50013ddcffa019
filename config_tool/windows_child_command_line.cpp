/*
 * Turns the argument strings into a C-style argv and hands it to FormatWindowsCommandLine.
 */
#include "windows_child_command_line.h"

#include "windows_command_line.h"

std::optional<std::string> WindowsChildCommandLine(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());
    // Given nullptr, the call's result sizes the string, and the second call then writes into it.
    std::string line(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\0');
    FormatWindowsCommandLine(argc, argv.data(), line.data());
    return line;
}
