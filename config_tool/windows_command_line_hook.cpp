#include "windows_command_line_hook.h"

std::optional<std::string> WindowsChildCommandLine(const std::vector<std::string>& arguments) {
    (void)arguments;
    return std::nullopt;
}
