#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/text/wide_text_win32.h"
#include "samples/variant/variant_self.h"

// The arguments as the runtime splits the wide command line: every
// character as the caller gave it (linked with -municode).
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(NarrowText(argv[i], std::wcslen(argv[i])));
    return RunVariant(arguments);
}

namespace {

// A text a W function writes: `get(buffer, size)` returns the length
// written, or the size needed when the buffer is too small, or 0.
template <typename Get>
std::string WideAnswer(Get get) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = get(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) return NarrowText(buffer.data(), length);
        buffer.resize(static_cast<std::size_t>(length) + 1);
    }
}

}  // namespace

std::string OwnProgramPath() {
    // GetModuleFileNameW cuts the name to the buffer instead of saying the
    // size it needs.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        if (length < buffer.size()) return NarrowText(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string WorkingDirectory() {
    return WideAnswer([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

bool EnvironmentValue(const char* name, std::string* value) {
    std::wstring wideName;
    if (!WidenText(name, &wideName)) return false;
    std::wstring buffer(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        if (length < buffer.size()) {
            *value = NarrowText(buffer.data(), length);
            return true;
        }
        buffer.resize(length);
    }
}

std::filesystem::path PathOfText(const std::string& text) {
    std::wstring wide;
    WidenText(text.c_str(), &wide);
    return wide;
}

std::string StandardInputName() { return ""; }

// The runtime's descriptors beyond the standard three. A file that the
// launcher left open is one of them only when the launcher's start handed
// its descriptors over (an inherited handle alone gives no descriptor).
std::vector<HeldFile> HeldFiles() {
    std::vector<HeldFile> files;
    for (int file = 3; file < 256; ++file) {
        const std::intptr_t osHandle = _get_osfhandle(file);
        if (osHandle == -1) continue;
        const auto handle = reinterpret_cast<HANDLE>(osHandle);
        if (GetFileType(handle) != FILE_TYPE_DISK) continue;
        BY_HANDLE_FILE_INFORMATION information;
        if (!GetFileInformationByHandle(handle, &information)) continue;
        char identity[64];
        std::snprintf(identity, sizeof identity, "%08lx:%08lx%08lx",
                      static_cast<unsigned long>(information.dwVolumeSerialNumber),
                      static_cast<unsigned long>(information.nFileIndexHigh),
                      static_cast<unsigned long>(information.nFileIndexLow));
        // Wine cannot name a file whose path has more than 260 characters
        // (GetFinalPathNameByHandleW fails): then the identity alone tells.
        std::string name = WideAnswer([handle](wchar_t* buffer, DWORD size) {
            return GetFinalPathNameByHandleW(handle, buffer, size, FILE_NAME_NORMALIZED);
        });
        // "\\?\C:\dir\file" names "C:\dir\file".
        if (name.compare(0, 4, "\\\\?\\") == 0) name.erase(0, 4);
        files.push_back({name, identity});
    }
    return files;
}
