#pragma once

// Whether a file could be started as a program, for vestropa-config's
// explain, which must not promise a start the launcher then fails.
// program_file_posix.cpp or program_file_win32.cpp supplies it.

// True when the system would start the file at `path` as a program, as far
// as that can be told without starting it:
//   POSIX:   a regular file this user may execute that the kernel can run:
//            an ELF image for this machine, or a script whose "#!" line
//            names an interpreter it may execute;
//   Windows: a file (no directory) that holds a program image ("MZ" and
//            the "PE" header it points to).
bool PlatformCanStartProgram(const char* path);
