#pragma once

// Values that must not stand on the command line (passwords): read from
// standard input, or typed at the terminal without being shown.
// secret_input_posix.cpp or secret_input_win32.cpp supplies them.

#include <string>

// All of standard input, as the system's internal text (on Windows, bytes
// of the ANSI code page made UTF-8; typed at a console, its characters).
// False with the reason when it cannot be read.
bool PlatformReadStandardInput(std::string* text, std::string* reason);

enum class HiddenInput {
    kRead,
    kNoTerminal,  // standard input is no terminal: nobody to ask
    kFailed,      // the terminal could not be read (or its echo not turned off)
};

// Writes `prompt` to standard error and reads one line typed at the
// terminal on standard input, not echoed; the line end is not part of
// `line`. The terminal echoes again afterwards, also when the process is
// interrupted meanwhile.
HiddenInput PlatformReadHiddenLine(const char* prompt, std::string* line);
