#pragma once

// The process's environment variables, as the system's internal text (see
// platform.h): on Windows read as UTF-16 and made UTF-8, so no ANSI code
// page comes between. environment_posix.cpp or environment_win32.cpp
// supplies it.

#include <string>

// False where the variable is not set.
bool PlatformEnvironmentText(const char* name, std::string* value);
