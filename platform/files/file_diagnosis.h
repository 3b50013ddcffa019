#pragma once

// Why a file cannot be opened for reading, asked after an open failed, so
// that the user learns the reason; and the tool's own open, which never
// waits. file_diagnosis_posix.cpp or file_diagnosis_win32.cpp supplies them.

#include <string>

enum class OpenProblem {
    kNone,          // it opens (now)
    kMissing,       // nothing of that name, or a directory on the way is missing
    kNoPermission,  // this user may not read it, or not reach it
    kIsDirectory,
    kInUse,           // another program holds it without sharing (Windows)
    kNotRegularFile,  // a FIFO, a device, a socket: `special` tells which
    kOther,           // `systemMessage` tells
};

// What a name leads to that is no file to read to its end. The first kinds
// occur on POSIX, the last three on Windows, where the test is
// GetFileType: anything but FILE_TYPE_DISK.
enum class SpecialFile {
    kNone,
    kFifo,             // a FIFO or pipe: an open for reading waits for a writer
    kCharacterDevice,  // /dev/zero, a terminal: a read may never end
    kBlockDevice,
    kSocket,  // an open fails (ENXIO)
    kOtherType,
    kKernelFile,     // a file of /proc, /sys or another of the kernel's own file systems, made as it is
                     // read: a read may wait for ever (/proc/kmsg) or take away what it reads
    kWindowsDevice,  // CON, NUL, COM1 and the like (FILE_TYPE_CHAR)
    kWindowsPipe,    // FILE_TYPE_PIPE
    kWindowsOther,   // FILE_TYPE_REMOTE or FILE_TYPE_UNKNOWN
};

struct OpenDiagnosis {
    OpenProblem problem = OpenProblem::kNone;
    SpecialFile special = SpecialFile::kNone;  // kNotRegularFile
    // The system's own reason, as part of a sentence ("too many levels of
    // symbolic links", "no such file or directory"), wherever it gave one;
    // always set for kOther.
    std::string systemMessage;
};

OpenDiagnosis PlatformDiagnoseOpen(const char* path);

// Opens `path` for reading as PlatformOpenShared does (for PlatformRead and
// PlatformClose), but only a file whose bytes end: a regular file outside
// the kernel's own file systems (POSIX), or a disk file (Windows). It never
// waits at the open, as a FIFO would make it, nor opens a device or a
// kernel's file. -1 for anything else, with what it is in `special` where
// it is no file (a directory aside); kNone there leaves the reason to
// PlatformDiagnoseOpen.
int PlatformOpenFileToRead(const char* path, SpecialFile* special);

// `path` as the system resolves it against the current directory, the name
// an open of it reaches: "." and ".." taken out by their text (POSIX), or
// as GetFullPathNameW makes it (Windows: a drive-relative name, UNC
// \\server\share, \\?\ and \\.\ names each in its own way). `path` itself
// where that fails.
std::string PlatformAbsolutePath(const std::string& path);
