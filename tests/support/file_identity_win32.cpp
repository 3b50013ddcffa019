/*
 * Identifies a file by opening a handle to it and reading its volume serial number and 64-bit file
 * index, printed in hexadecimal as "volume:indexhighindexlow", or "" when it cannot be opened or
 * queried.
 */
#include <windows.h>

#include <cstdio>

#include "tests/support/file_identity.h"

std::string FileIdentity(const std::filesystem::path& path) {
    // An absolute path is asked for as "\\?\C:\...", which takes any
    // length, also in this program, which declares no longPathAware.
    std::wstring name = path.wstring();
    if (path.is_absolute()) {
        for (wchar_t& c : name) {
            if (c == L'/') c = L'\\';
        }
        name = L"\\\\?\\" + name;
    }
    // Access 0 with backup semantics opens directories as well as files and needs no read right;
    // sharing every mode lets a file that others hold open still be opened.
    const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known) return "";
    char identity[64];
    std::snprintf(
        identity, sizeof identity, "%08lx:%08lx%08lx", static_cast<unsigned long>(information.dwVolumeSerialNumber),
        static_cast<unsigned long>(information.nFileIndexHigh), static_cast<unsigned long>(information.nFileIndexLow));
    return identity;
}
