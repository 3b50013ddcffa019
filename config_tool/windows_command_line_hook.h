#pragma once

#include <optional>
#include <string>
#include <vector>

// The command line the Windows build of the launcher hands the variant
// program for `arguments` (argument 0 included), or nothing while this build
// cannot tell.
//
// HOOK: the Windows command-line builder (FormatWindowsCommandLine in
// platform/windows_command_line.h) lives on the Windows port's branch and
// has not reached main yet. Once it has, return its text here; explain shows
// it and its JSON carries it as "windowsCommandLine".
std::optional<std::string> WindowsChildCommandLine(const std::vector<std::string>& arguments);
