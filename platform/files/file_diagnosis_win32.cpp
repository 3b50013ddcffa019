#include <io.h>
#include <windows.h>

#include "platform/files/file_diagnosis.h"
#include "platform/launcher/platform.h"
#include "platform/text/system_message_win32.h"
#include "platform/text/wide_text_win32.h"

namespace {

OpenDiagnosis ProblemOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH: return {OpenProblem::kMissing, SpecialFile::kNone, SystemErrorText(error)};
        case ERROR_ACCESS_DENIED: return {OpenProblem::kNoPermission, SpecialFile::kNone, SystemErrorText(error)};
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return {OpenProblem::kInUse, SpecialFile::kNone, SystemErrorText(error)};
        default: return {OpenProblem::kOther, SpecialFile::kNone, SystemErrorText(error)};
    }
}

SpecialFile SpecialOf(DWORD type) {
    switch (type) {
        case FILE_TYPE_DISK: return SpecialFile::kNone;
        case FILE_TYPE_CHAR: return SpecialFile::kWindowsDevice;
        case FILE_TYPE_PIPE: return SpecialFile::kWindowsPipe;
        default: return SpecialFile::kWindowsOther;
    }
}

// "CON", "nul.txt", "COM1" and "CONIN$" name devices in every directory:
// their full path is "\\.\NAME", in the device namespace, without a drive
// or a further folder ("\\.\C:\..." is a disk path, "\\.\pipe\x" a pipe,
// which an open tells). Told by the name, so that neither a port that is
// not there nor one that is gets opened.
bool NamesDevice(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return false;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return false;
    full.resize(length);
    return full.rfind(L"\\\\.\\", 0) == 0 && full.find_first_of(L"\\/:", 4) == std::wstring::npos;
}

}  // namespace

OpenDiagnosis PlatformDiagnoseOpen(const char* path) {
    std::wstring wide;
    if (!WidenText(path, &wide)) return {OpenProblem::kMissing, SpecialFile::kNone, ""};
    if (NamesDevice(wide)) return {OpenProblem::kNotRegularFile, SpecialFile::kWindowsDevice, ""};
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ProblemOf(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {OpenProblem::kIsDirectory, SpecialFile::kNone, ""};
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ProblemOf(GetLastError());
    const SpecialFile special = SpecialOf(GetFileType(file));
    CloseHandle(file);
    if (special != SpecialFile::kNone) return {OpenProblem::kNotRegularFile, special, ""};
    return {};
}

int PlatformOpenFileToRead(const char* path, SpecialFile* special) {
    *special = SpecialFile::kNone;
    std::wstring wide;
    if (!WidenText(path, &wide)) return -1;
    if (NamesDevice(wide)) {
        *special = SpecialFile::kWindowsDevice;
        return -1;
    }
    // Opened as the launcher opens it, so that a file another program holds
    // without sharing fails here as it fails there. A pipe's open takes one
    // of its server's instances, so what it is is told now, not asked again.
    const int file = PlatformOpenShared(path);
    if (file < 0) return -1;
    *special = SpecialOf(GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(file))));
    if (*special != SpecialFile::kNone) {
        PlatformClose(file);
        return -1;
    }
    return file;
}

std::string PlatformAbsolutePath(const std::string& path) {
    std::wstring wide;
    if (!WidenText(path.c_str(), &wide)) return path;
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return NarrowText(full.data(), length);
        full.assign(length, L'\0');
    }
    return path;
}
