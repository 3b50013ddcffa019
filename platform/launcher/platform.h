#pragma once

// What the launcher asks of the operating system: files, the start of the
// variant program, output and the end of the process. platform_posix.cpp or
// platform_win32.cpp supplies them; the other headers of this folder hold
// what the configuration tool needs beyond that.
//
// Arguments and paths are the system's internal text: on POSIX bytes as
// given; on Windows UTF-8 (WTF-8 where a lone surrogate occurs, see
// wtf8.h), made from the UTF-16 the system gives and made UTF-16 again at
// this seam, so no ANSI code page comes between.

#include <cstddef>
#include <cstdlib>

// Gives each standard stream (descriptor 0, 1 or 2) that the caller left
// closed /dev/null, before any file is opened: the configuration file would
// otherwise take the lowest free number, and the variant program would get
// it as its standard input, output or error. Streams that are open stay as
// they are. Windows: nothing to do (see platform_win32.cpp).
void PlatformOpenClosedStandardStreams();

// Opens `path` for reading in binary mode, sharing read and write access with
// every other open of the file. The descriptor is inheritable: a program
// started later holds the file too. Returns the descriptor, or -1.
int PlatformOpenShared(const char* path);

// Reads up to `size` bytes. Returns the count read, 0 at the end of the
// file, -1 on a read error.
long PlatformRead(int file, void* buffer, std::size_t size);

void PlatformClose(int file);

// True when anything exists under `path`: a file, a directory, ...
bool PlatformPathExists(const char* path);

// Starts the program file at `path` as it stands (no search) with the
// argument list argv[0..argc-1] (argv[argc] is null), the caller's
// environment and current directory, and the inheritable descriptors.
// True once the process has been created; it is neither waited for nor
// watched.
bool PlatformStartProgram(const char* path, int argc, char* const argv[]);

// Writes `text` to standard output; on Windows in text mode, so each line
// feed goes out as carriage return and line feed.
void PlatformWriteStdout(const char* text);

// The normal end of the process: output flushed, then `status`. The same
// on both systems, as are the two below.
[[noreturn]] inline void PlatformExit(int status) { std::exit(status); }

// Ends the process at once with `status`, without any clean-up: no atexit
// handler, no flush of the C library's streams (_Exit is _exit on both
// systems; mingw-w64 defines it so).
[[noreturn]] inline void PlatformExitNow(int status) { std::_Exit(status); }

// The lead-byte predicate for the internal text, as the path split takes
// it: never true. On Windows that text is UTF-8, where no later byte of a
// character is a "\", "/", ":" or "." (all are below 0x80), so the split is
// right without skipping any; on POSIX the bytes have no double-byte rule.
inline bool PlatformIsInternalLeadByte(unsigned char) { return false; }

// The record file's text as the system's internal text: the file holds
// bytes of the ANSI code page on Windows (as the product writes it), which
// become UTF-8 (WTF-8, see wtf8.h) here, the text of arguments and paths;
// on POSIX the bytes stay as they are. Converts the `length` bytes at
// `text` (zero bytes included) and writes the result with a terminating
// zero byte to `out`, which may be null to size the buffer first. Returns
// the length without the terminator: at most 3 * `length`.
std::size_t PlatformFileTextToInternal(const char* text, std::size_t length, char* out);

// The configuration file used when argument 2 does not name one.
extern const char* const kPlatformDefaultConfigPath;

// Put before a bare program name to name the file in the current
// working directory and nowhere else.
extern const char kPlatformCurrentDirectoryPrefix[];
