#pragma once

// Values that must not stand on the command line (passwords): read from
// standard input, or typed at the terminal without being shown.
// secret_input_posix.cpp or secret_input_win32.cpp supplies them.

#include <cstddef>
#include <string>

// The most standard input is read for a value: no value is near as long,
// and a stream without end (< /dev/zero) must not take all memory.
inline constexpr std::size_t kStandardInputLimit = 65536;

// All of standard input, as the system's internal text, or, where it holds
// more than kStandardInputLimit bytes, those and one more. On Windows a pipe
// or a file is read in the code page its writer used, the one
// vestropa-config writes there too (the console's code page where there is
// a console, else the ANSI code page), or as UTF-8 with `utf8`; typed at a
// console, its characters. False with the reason when it cannot be read.
bool PlatformReadStandardInput(std::string* text, bool utf8, std::string* reason);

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

// Keeps what the process holds out of core dumps: values typed or read,
// and the values it deciphers (every record's, under the built-in key).
// On Linux the process is made not dumpable, which also keeps other
// programs of the same user from reading its memory; elsewhere on POSIX its
// core file size limit becomes 0. Call first thing in main. Windows:
// nothing (a crash dump there is the user's own, written on request).
void PlatformKeepSecretsOutOfDumps();
