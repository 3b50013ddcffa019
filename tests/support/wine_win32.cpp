#include "tests/support/wine_win32.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/support/long_path.h"

namespace {

using UnixFileName = char* (*)(const wchar_t*);

// The host's name of a file, as Wine's own export tells it.
std::wstring HostPath(UnixFileName unixName, const std::filesystem::path& path) {
    char* name = unixName(path.wstring().c_str());
    if (name == nullptr) return L"";
    const std::string text(name);
    HeapFree(GetProcessHeap(), 0, name);
    return std::wstring(text.begin(), text.end());
}

}  // namespace

bool CopyWithHostCommand(const std::filesystem::path& from, const std::filesystem::path& to) {
    const HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
    const auto unixName = kernel32 == nullptr ? nullptr
                                              : reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
                                                    GetProcAddress(kernel32, "wine_get_unix_file_name")));
    if (!RunningUnderWine() || unixName == nullptr) return false;
    const std::wstring source = HostPath(unixName, from);
    // The directory's name: Wine would take `to` for a name beside it in
    // another letter case.
    const std::wstring directory = HostPath(unixName, to.parent_path());
    if (source.empty() || directory.empty()) return false;
    const std::wstring target = directory + L"/" + to.filename().wstring();
    std::wstring commandLine = L"/bin/cp \"" + source + L"\" \"" + target + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (CreateProcessW(L"Z:\\bin\\cp", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process) == 0) {
        return false;
    }
    // Wine neither waits for a host program's end nor tells its status:
    // the copy is looked for under its exact name, whole.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::uintmax_t size = std::filesystem::file_size(from);
    for (int i = 0; i < 1000; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(to.parent_path())) {
            if (entry.path().filename() == to.filename() && entry.file_size() == size) return true;
        }
        Sleep(10);
    }
    return false;
}
