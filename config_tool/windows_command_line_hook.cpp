#include "windows_command_line_hook.h"

// HOOK (see the header). With platform/windows_command_line.h on main, the
// body becomes:
//   std::vector<const char*> argv;
//   for (const std::string& argument : arguments) argv.push_back(argument.c_str());
//   const int argc = static_cast<int>(argv.size());
//   std::string line(FormatWindowsCommandLine(argc, argv.data(), nullptr), '\0');
//   FormatWindowsCommandLine(argc, argv.data(), line.data());
//   return line;
std::optional<std::string> WindowsChildCommandLine(const std::vector<std::string>& arguments) {
    (void)arguments;
    return std::nullopt;
}
