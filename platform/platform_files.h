#pragma once

// What the configuration tool asks of the system beyond the launcher's
// needs: editing a file in a running installation. platform_files_posix.cpp
// or platform_files_win32.cpp supplies them. Every `reason` is the system's
// reason in words ("permission denied", "no space left on device"), with
// what it concerns where that is not the file itself.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A file opened for an edit.
struct EditTarget {
    std::string path;           // the file itself: absolute, symbolic links followed
    std::intptr_t handle = -1;  // the descriptor (POSIX) or HANDLE (Windows); -1 when closed
    bool readOnly = false;      // the user may not write it: no write permission (for root, no
                                // write bit in the mode), or the read-only attribute
};

// Opens the file `path` names, following symbolic links, for reading.
bool PlatformOpenEditTarget(const char* path, EditTarget* target, std::string* reason);

// Waits for the editors' advisory lock on the file itself (no lock file).
// The lock ends with PlatformCloseEditTarget or with the process; readers
// of the file never wait for it. The caller makes sure afterwards that the
// name still leads to the locked file (PlatformEditTargetStillNamed): an
// editor before may have put a new file in its place.
bool PlatformLockEditTarget(const EditTarget& target, std::string* reason);

// Reads up to `size` bytes of the file at `offset` through the open handle.
// Returns the count read, 0 at the end of the file, or -1 with the reason.
long PlatformReadEditTargetAt(const EditTarget& target, std::uint64_t offset, char* buffer, std::size_t size,
                              std::string* reason);

// True while the name the target was opened by (links followed again)
// still leads to the open file: an editor that does not lock may have put
// a new file in its place.
bool PlatformEditTargetStillNamed(const char* path, const EditTarget& target);

void PlatformCloseEditTarget(EditTarget* target);

// Writes `pieces`, one after the other, to a new file in the target's
// directory, with the target's owner, group and mode (POSIX), and has it
// on the disk before it returns. Until PlatformReplaceEditTarget or
// PlatformRemoveReplacement, an interrupt or termination of the process
// removes the new file first. False when it cannot: then nothing is left
// beside the target.
bool PlatformWriteReplacement(const EditTarget& target, std::span<const std::string_view> pieces,
                              std::string* replacementPath, std::string* reason);

enum class ReplaceResult {
    kReplaced,   // the replacement took the target's place, and that is on the disk
    kInUse,      // running programs hold the target open, which forbids the replace (Windows)
    kFailed,     // the target is as it was
    kUnflushed,  // the replacement took the target's place, but that may not be on the disk
};

// Puts the replacement in the target's place in one step: a reader sees the
// old file whole or the new one whole. Owner, group and mode (POSIX), or
// attributes and security (Windows), stay the target's; a read-only target
// stays read-only. The replacement is gone unless the result is kReplaced
// (then it is the file).
ReplaceResult PlatformReplaceEditTarget(const EditTarget& target, const std::string& replacementPath,
                                        std::string* reason);

// Removes a replacement that is not going to be used.
void PlatformRemoveReplacement(const std::string& replacementPath);

// Writes `bytes` into the target at `offset`, a range of the same length as
// what it replaces: one write under a byte-range lock on that range,
// flushed to the disk. For files that running programs hold open.
bool PlatformWriteInPlace(const EditTarget& target, std::uint64_t offset, std::string_view bytes, std::string* reason);
