#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line the Windows build of the launcher hands the variant
// program for `arguments` (argument 0 included); explain shows it and its
// JSON carries it as "windowsCommandLine" (null when there is none to show).
std::optional<std::string> WindowsChildCommandLine(const std::vector<std::string>& arguments);
