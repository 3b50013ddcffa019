#pragma once

#include <cstddef>

// The configuration file the Windows launcher uses when argument 2 does not
// name one, relative to the current directory.
inline constexpr char kWindowsDefaultConfigPath[] = "..\\..\\Files\\kalverion.ini";

// Writes the command line that hands argv[0..argc-1] to a Windows program,
// whose runtime splits it back into the same list, to `out` with a
// terminating zero byte. `out` may be null, to size the buffer first.
// Returns the length without the terminator.
//
// A program name (argv[0]) cannot hold a double quote on Windows and its
// splitting rule knows no escape for one: any double quote in argv[0] is
// left out.
std::size_t FormatWindowsCommandLine(int argc, const char* const argv[], char* out);
