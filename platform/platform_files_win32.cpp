#include <windows.h>

#include "platform_files.h"

NewFileResult PlatformWriteNewFile(const char* path, const void* bytes, std::size_t size, const char* permissionsOf) {
    // Of the old file's attributes only read-only matters, and a read-only
    // file cannot be replaced anyway: the new one takes the defaults.
    (void)permissionsOf;
    const HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFileResult::kNameTaken
                                                                           : NewFileResult::kFailed;
    }
    const auto* next = static_cast<const unsigned char*>(bytes);
    std::size_t left = size;
    bool written = true;
    while (left > 0 && written) {
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD count = 0;
        written = WriteFile(file, next, chunk, &count, nullptr) != 0 && count > 0;
        next += count;
        left -= count;
    }
    written = written && FlushFileBuffers(file) != 0;
    return CloseHandle(file) != 0 && written ? NewFileResult::kWritten : NewFileResult::kFailed;
}

bool PlatformReplaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void PlatformRemoveFile(const char* path) { DeleteFileA(path); }
