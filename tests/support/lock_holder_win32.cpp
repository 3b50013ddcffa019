// Holds a byte-range lock on a file until told to end, as another program
// of an installation may, for the tests of set on Windows:
//
//   vestropa_lock_holder FILE OFFSET LENGTH READY GO
//
// opens FILE for reading and writing, sharing reading and writing but not
// its deletion (as a running variant program holds it, so the file is in
// use), locks LENGTH bytes at OFFSET (decimal), creates the file READY, and
// ends once the file GO exists, or after a minute. Status 0, or 1 when it
// could not open or lock.

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 6) return 2;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const unsigned long long offset = std::wcstoull(argv[2], nullptr, 10);
    const unsigned long long length = std::wcstoull(argv[3], nullptr, 10);
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, static_cast<DWORD>(length),
                   static_cast<DWORD>(length >> 32), &at) == 0) {
        return 1;
    }
    const HANDLE ready = CreateFileW(argv[4], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    for (int i = 0; i < 6000 && GetFileAttributesW(argv[5]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(10);
    CloseHandle(file);
    return 0;
}
