/*
 * Writes and removes files at paths of any length by giving every W function a "\\?\" form of the
 * path, and tells how the system treats long paths for a long-path-aware program. RtlGetVersion
 * and wine_get_version are looked up in ntdll at run time; the version, the LongPathsEnabled
 * registry value and, under Wine, a trial open decide the answer.
 */
#include <windows.h>

#include <string>

#include "tests/support/long_path.h"

namespace {

// "\\?\C:\dir\file": a path the W functions take whole, whatever its length,
// with or without a manifest.
std::wstring Extended(const std::filesystem::path& path) {
    // "\\?\" paths skip the system's normalization, so forward slashes become backslashes first;
    // the path must already be absolute.
    std::wstring text = path.wstring();
    for (wchar_t& c : text) {
        if (c == L'/') c = L'\\';
    }
    return L"\\\\?\\" + text;
}

template <typename Function>
Function NtdllFunction(const char* name) {
    // Null when ntdll is not loaded or does not export the name, as GetProcAddress's null survives
    // both casts.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return nullptr;
    // Through void (*)(), which matches every function type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, name)));
}

bool WindowsTenOrLater() {
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion = NtdllFunction<GetVersion>("RtlGetVersion");
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    // RtlGetVersion returns 0 on success; a missing function or any failure counts as before
    // Windows 10.
    return getVersion != nullptr && getVersion(&version) == 0 && version.dwMajorVersion >= 10;
}

bool LongPathsEnabled() {
    DWORD enabled = 0;
    DWORD size = sizeof enabled;
    // Only a DWORD value of exactly 1 counts; a missing key or value, or another type, reads as
    // disabled.
    return RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem", L"LongPathsEnabled",
                        RRF_RT_REG_DWORD, nullptr, &enabled, &size) == ERROR_SUCCESS &&
           enabled == 1;
}

}  // namespace

bool WriteFileAnyLength(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path directory = path.root_path();
    const std::filesystem::path parents = path.parent_path().relative_path();
    // Directories are made from the root down: C:\a\b\f.txt makes C:\a, then C:\a\b; one that
    // already exists is passed over.
    for (const std::filesystem::path& part : parents) {
        directory /= part;
        if (!CreateDirectoryW(Extended(directory).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    const HANDLE file =
        CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A short write counts as failure.
    const bool whole =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return whole;
}

void RemoveTreeAnyLength(const std::filesystem::path& path) {
    const std::wstring extended = Extended(path);
    const DWORD attributes = GetFileAttributesW(extended.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(extended.c_str());
        return;
    }
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((extended + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // Entries go depth-first before their directory; "." and ".." are skipped so the walk
            // never climbs back. Failures are ignored, leaving what cannot be removed.
            if (name != L"." && name != L"..") RemoveTreeAnyLength(path / name);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryW(extended.c_str());
}

// Only Wine's ntdll exports wine_get_version.
bool RunningUnderWine() { return NtdllFunction<void (*)()>("wine_get_version") != nullptr; }

LongPaths LongPathSupport(const std::filesystem::path& existingFile) {
    if (!RunningUnderWine()) {
        return WindowsTenOrLater() && LongPathsEnabled() ? LongPaths::kOpened : LongPaths::kWindowsSettings;
    }
    // Wine heeds no manifest: its file functions take a long path for every
    // program or for none. Asked here, without the "\\?\" prefix.
    const HANDLE file =
        CreateFileW(existingFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LongPaths::kWineRefuses;
    CloseHandle(file);
    return LongPaths::kOpened;
}
