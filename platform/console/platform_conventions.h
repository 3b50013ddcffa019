#pragma once

// How people on this system write, read and paste command lines: what
// vestropa-config's output and options follow. conventions_posix.cpp or
// conventions_win32.cpp supplies it.

enum class CommandLineConventions {
    kPosix,    // POSIX shells: '...' quoting, --option
    kWindows,  // cmd and PowerShell: "..." quoting, /? for help as well
};

extern const CommandLineConventions kPlatformConventions;
