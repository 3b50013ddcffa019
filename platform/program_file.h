#pragma once

// Whether a file could be started as a program, for vestropa-config's
// explain. program_file_posix.cpp or program_file_win32.cpp supplies it.

// True when the file at `path` is one the system would start as a program,
// as far as that can be told without starting it: a regular file that may be
// executed (POSIX), an existing entry that is not a directory (Windows).
bool PlatformCanStartProgram(const char* path);
