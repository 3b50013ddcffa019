#include <io.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "variant_self.h"

std::string OwnProgramPath() {
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, length < sizeof path ? length : 0);
}

// The runtime's descriptors beyond the standard three. A file that the
// launcher left open is one of them only when the launcher's start handed
// its descriptors over (an inherited handle alone gives no descriptor).
std::vector<std::string> OpenFiles() {
    std::vector<std::string> files;
    for (int file = 3; file < 256; ++file) {
        const std::intptr_t osHandle = _get_osfhandle(file);
        if (osHandle == -1) continue;
        const auto handle = reinterpret_cast<HANDLE>(osHandle);
        if (GetFileType(handle) != FILE_TYPE_DISK) continue;
        char path[4096];
        const DWORD length = GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED);
        if (length == 0 || length >= sizeof path) continue;
        std::string name(path, length);
        // "\\?\C:\dir\file" names "C:\dir\file".
        if (name.compare(0, 4, "\\\\?\\") == 0) name.erase(0, 4);
        files.push_back(name);
    }
    return files;
}
