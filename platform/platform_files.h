#pragma once

// What the configuration tool asks of the system beyond the launcher's
// needs: replacing a file whole. platform_files_posix.cpp or platform_files_win32.cpp supplies
// them.

#include <cstddef>

enum class NewFileResult {
    kWritten,    // created, written whole, and on the disk
    kNameTaken,  // something exists under the name already; nothing was touched
    kFailed,     // created but not written whole (a full disk, ...): the caller removes it
};

// Creates the file `path`, which must not exist yet, with the `size` bytes at
// `bytes` and the access permissions of the existing file `permissionsOf`,
// and has the bytes on the disk before it returns.
NewFileResult PlatformWriteNewFile(const char* path, const void* bytes, std::size_t size, const char* permissionsOf);

// Puts the file `from` in the place of `to` in one step: a reader sees
// either the old file whole or the new one whole, never a mix.
bool PlatformReplaceFile(const char* from, const char* to);

void PlatformRemoveFile(const char* path);
